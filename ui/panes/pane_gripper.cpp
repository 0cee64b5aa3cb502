/*
 * Replaces a dock widget's title bar with a hand-painted grip holding two small buttons. The
 * direction is kept in the dock widget's vertical-title-bar feature: followArea() writes it from
 * the dock area, and the size hint, button places and painting read it back through vertical().
 * The close button hides the pane directly, while the auto-hide button only emits a signal and
 * shows a new state once setAutoHideOn() is called.
 */
#include "ui/panes/pane_gripper.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOption>

namespace ferulo::ui {

namespace {
constexpr int kGripDepth = 12;
constexpr int kButtonSize = 11;
}  // namespace

GripperButton::GripperButton(Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
    setFixedSize(kButtonSize, kButtonSize);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void GripperButton::enterEvent(QEnterEvent* event) {
    // The raised edge depends on underMouse(), so entering and leaving both need a repaint.
    update();
    QAbstractButton::enterEvent(event);
}

void GripperButton::leaveEvent(QEvent* event) {
    update();
    QAbstractButton::leaveEvent(event);
}

void GripperButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = rect();
    const bool sunken = isDown() || isChecked();
    if (sunken || underMouse()) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        // Light above and left with dark below and right looks raised; swapping the two looks
        // sunken.
        painter.setPen(sunken ? dark : light);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(sunken ? light : dark);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::ButtonText);
    // A sunken glyph moves half a pixel right and down with the pressed face.
    const QPointF shift = sunken ? QPointF(0.5, 0.5) : QPointF(0, 0);
    if (glyph_ == Glyph::Cross) {
        painter.setPen(QPen(ink, 1.3));
        painter.drawLine(QPointF(3, 3) + shift, QPointF(8, 8) + shift);
        painter.drawLine(QPointF(8, 3) + shift, QPointF(3, 8) + shift);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The tip at y 5.5 lies midway between the base corners at 2.5 and 8.5, the middle of the
        // 11-pixel button.
        const QPointF triangle[] = {QPointF(3.5, 5.5) + shift, QPointF(7, 2.5) + shift,
                                    QPointF(7, 8.5) + shift};
        painter.drawPolygon(triangle, 3);
    }
}

PaneGripper::PaneGripper(QDockWidget* pane)
    : QWidget(pane),
      pane_(pane),
      close_(new GripperButton(GripperButton::Glyph::Cross, this)),
      autoHide_(new GripperButton(GripperButton::Glyph::LeftTriangle, this)) {
    close_->setToolTip(QStringLiteral("閉じる"));
    autoHide_->setToolTip(QStringLiteral("自動的に隠す"));
    autoHide_->setCheckable(true);
    connect(close_, &QAbstractButton::clicked, pane, &QWidget::hide);
    // The button only asks: the pane's owner decides and sets the state back.
    connect(autoHide_, &QAbstractButton::clicked, this, [this] {
        // Qt has already flipped the checkable button when the click arrives, so this flips it
        // back. Switching on runs unchecked, checked by Qt, unchecked here, then checked by
        // setAutoHideOn(true).
        autoHide_->setChecked(!autoHide_->isChecked());
        emit autoHideClicked();
    });
    connect(pane, &QDockWidget::topLevelChanged, this, [this] { placeButtons(); });
    connect(pane, &QDockWidget::dockLocationChanged, this, &PaneGripper::followArea);
    // The signal reports later moves only, so a pane already docked has its area read once here.
    if (auto* window = qobject_cast<QMainWindow*>(pane->parentWidget()))
        followArea(window->dockWidgetArea(pane));
    // The grip handles no mouse events itself; they pass on to the dock widget, which does the
    // dragging.
    pane->setTitleBarWidget(this);
}

void PaneGripper::followArea(Qt::DockWidgetArea area) {
    // Starts from the present features so that only the direction flag changes.
    QDockWidget::DockWidgetFeatures features = pane_->features();
    features.setFlag(QDockWidget::DockWidgetVerticalTitleBar,
                     area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea);
    pane_->setFeatures(features);
    updateGeometry();
    placeButtons();
}

void PaneGripper::setAutoHideOn(bool on) {
    autoHide_->setChecked(on);
}

bool PaneGripper::vertical() const {
    return pane_->features() & QDockWidget::DockWidgetVerticalTitleBar;
}

QSize PaneGripper::sizeHint() const {
    // The grip is 12 + 4 = 16 pixels deep and at least 2 × 11 + 6 = 28 long, enough for both
    // buttons.
    const int depth = kGripDepth + 4;
    return vertical() ? QSize(depth, 2 * kButtonSize + 6) : QSize(2 * kButtonSize + 6, depth);
}

void PaneGripper::resizeEvent(QResizeEvent*) {
    placeButtons();
}

void PaneGripper::placeButtons() {
    const bool floating = pane_->isFloating();
    close_->setVisible(!floating);
    autoHide_->setVisible(!floating);
    if (vertical()) {
        close_->move(2, 2);
        autoHide_->move(2, 2 + 13);
    } else {
        // Each button takes 11 pixels plus a gap of 2. At width 200 the close button stands at 187
        // and the auto-hide button at 174.
        close_->move(width() - 13, 2);
        autoHide_->move(width() - 26, 2);
    }
}

void PaneGripper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Two raised lines to grip by, beside the caption's place.
    if (vertical()) {
        // The lines start at 30, below the second button, which ends at 26. No caption is drawn in
        // this direction.
        const int top = 2 * kButtonSize + 8;
        for (int x : {4, 8}) {
            painter.setPen(light);
            painter.drawLine(x, top, x, height() - 3);
            painter.setPen(dark);
            painter.drawLine(x + 1, top, x + 1, height() - 3);
        }
        return;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // The caption ends 30 pixels before the right edge, 4 short of the auto-hide button; a longer
    // title is cut with an ellipsis.
    const QRect caption(4, 0, width() - 34, height());
    painter.drawText(
        caption, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(pane_->windowTitle(), Qt::ElideRight, caption.width()));
}

}  // namespace ferulo::ui
