/*
 * Shows a row of overlapping sheet labels beside a two-arrow scroll control, with painting and hit
 * testing done by hand. Label places are not stored: labelTextRect() adds them up from the text
 * widths and `shift_`, and drawing and clicking both rely on it. `shift_` is 0 at the row's start
 * and goes negative in steps of 16 as the labels move left. The font and the strip's height both
 * follow the style's scroll bar size, so they have to be renewed together.
 */
#include "ui/panes/sheet_tab_strip.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace ferulo::ui {
namespace {

constexpr int kShiftStep = 16;
constexpr int kFirstTextInset = 6;  // from the label area's left edge to the first text
// Less than two top overhangs and more than two bottom ones: neighbouring trapezoids overlap by 6
// pixels at the top (10 + 10 - 14) and stand 6 apart at the bottom (14 - 4 - 4).
constexpr int kTextAdvance = 14;    // between one label's text end and the next text
constexpr int kTopOverhang = 10;    // the trapezoid's top edge beyond the text
constexpr int kBottomOverhang = 4;  // its bottom edge beyond the text
// Twice this is less than the advance of 14, so no point belongs to two labels.
constexpr int kClickMargin = 6;     // a label answers this far beside its text
constexpr double kFontShare = 0.8;  // of the strip's height

const QString kUntitled = QStringLiteral("Sheet");

}  // namespace

CSheetTabStrip::CSheetTabStrip(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt then leaves the background alone, so paintEvent() has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateFont();
    setFixedHeight(stripHeight());
}

void CSheetTabStrip::addLabel(const QString& text) {
    labels_.append(text);
    // A negative `current_` means no label is selected; the first one added becomes current
    // without a signal.
    if (current_ < 0) {
        current_ = 0;
    }
    updateGeometry();
    redraw();
}

void CSheetTabStrip::setLabelText(int index, const QString& text) {
    if (index < 0 || index >= count()) {
        return;
    }
    labels_[index] = text;
    redraw();
}

QString CSheetTabStrip::labelText(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    // The stored text stays empty and the substitute is given on reading, so measuring and drawing
    // use the same words.
    return labels_[index].isEmpty() ? kUntitled : labels_[index];
}

// Emits nothing, unlike a click, so the caller does not get its own change back. An index out of
// range is ignored.
void CSheetTabStrip::setCurrent(int index) {
    if (index < 0 || index >= count() || index == current_) {
        return;
    }
    current_ = index;
    redraw();
}

// As high as the arrow of a horizontal scroll bar.
int CSheetTabStrip::stripHeight() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QRect CSheetTabStrip::scrollControlRect() const {
    const int h = stripHeight();
    // Two square arrows side by side: at height 17 the control is 34 wide and the labels start at
    // x 34.
    return QRect(0, 0, 2 * h, h);
}

int CSheetTabStrip::labelAreaLeft() const {
    return scrollControlRect().right() + 1;
}

int CSheetTabStrip::textWidth(int index) const {
    return QFontMetrics(labelFont_).horizontalAdvance(labelText(index));
}

QRect CSheetTabStrip::labelTextRect(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    // With the labels starting at 34 and a shift of -16, the first text stands at 34 + 6 - 16 =
    // 24. If it is 50 wide, the next one stands at 24 + 50 + 14 = 88.
    int x = labelAreaLeft() + kFirstTextInset + shift_;
    for (int i = 0; i < index; ++i) {
        x += textWidth(i) + kTextAdvance;
    }
    return QRect(x, 0, textWidth(index), stripHeight());
}

int CSheetTabStrip::totalLabelWidth() const {
    if (labels_.isEmpty()) {
        return 0;
    }
    // Counts both outer overhangs and takes off the advance that the loop adds after the last
    // label. Two texts of 50 give 6 + 64 + 64 = 134.
    int width = 2 * kTopOverhang - kTextAdvance;
    for (int i = 0; i < count(); ++i) {
        width += textWidth(i) + kTextAdvance;
    }
    return width;
}

int CSheetTabStrip::labelAt(const QPoint& pos) const {
    // Labels shifted under the scroll control do not answer there.
    if (pos.x() < labelAreaLeft() || pos.y() < 0 || pos.y() >= height()) {
        return -1;
    }
    for (int i = 0; i < count(); ++i) {
        const QRect text = labelTextRect(i);
        if (pos.x() >= text.left() - kClickMargin && pos.x() <= text.right() + kClickMargin) {
            return i;
        }
    }
    return -1;
}

bool CSheetTabStrip::shiftRight() {
    // The shift never becomes positive: from -16 it returns to 0, and from 0 the step is refused.
    if (shift_ + kShiftStep > 0) {
        return false;
    }
    shift_ += kShiftStep;
    redraw();
    return true;
}

bool CSheetTabStrip::shiftLeft() {
    // The limit is the row's own width, whatever the strip's width. With 134 the shift gets as far
    // as -128, as -144 would pass the end; an empty row refuses the first step.
    if (-(shift_ - kShiftStep) >= totalLabelWidth()) {
        return false;
    }
    shift_ -= kShiftStep;
    redraw();
    return true;
}

QSize CSheetTabStrip::sizeHint() const {
    return QSize(labelAreaLeft() + kFirstTextInset + totalLabelWidth(), stripHeight());
}

QSize CSheetTabStrip::minimumSizeHint() const {
    // Squeezed to the minimum, the strip still shows its two arrows.
    return QSize(scrollControlRect().width(), stripHeight());
}

// A light face, the system's Japanese sans-serif when the classic one is missing.
void CSheetTabStrip::updateFont() {
    QFont font = QApplication::font(this);
    font.setFamilies({QStringLiteral("MS PGothic"), QApplication::font(this).family()});
    font.setWeight(QFont::Light);
    // Height 17 gives 13.6, rounded to 14. The lower bound is there because Qt accepts only pixel
    // sizes above zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(stripHeight() * kFontShare))));
    labelFont_ = font;
}

void CSheetTabStrip::redraw() {
    update();
}

void CSheetTabStrip::drawLabel(QPainter& painter, int index, const QColor& fill) const {
    const QRect text = labelTextRect(index);
    const int bottom = height() - 1;
    const int left = text.left();
    const int right = text.left() + text.width();
    const QPolygon outline({QPoint(left - kTopOverhang, 0), QPoint(right + kTopOverhang, 0),
                            QPoint(right + kBottomOverhang, bottom),
                            QPoint(left - kBottomOverhang, bottom)});
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    painter.drawPolygon(outline);

    const QRect textArea(QPoint(left - kBottomOverhang, 0),
                         QPoint(right + kBottomOverhang, bottom));
    // White marks the current label, whose text is black whatever the palette; the others follow
    // the palette.
    painter.setPen(fill == Qt::white ? QColor(Qt::black) : palette().color(QPalette::ButtonText));
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, labelText(index));
}

// Drawn as a horizontal scroll bar so short that only its two arrows remain.
void CSheetTabStrip::drawScrollControl(QPainter& painter) const {
    QStyleOptionSlider option;
    option.initFrom(this);
    option.rect = scrollControlRect();
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = 0;
    // At least 1, so that the range is not empty when the labels are few or absent.
    option.maximum = std::max(1, totalLabelWidth() / kShiftStep);
    // One scroll bar unit is one step: a shift of -48 becomes position 3.
    option.sliderPosition = option.sliderValue = -shift_ / kShiftStep;
    option.singleStep = 1;
    option.pageStep = 1;
    option.subControls = QStyle::SC_ScrollBarSubLine | QStyle::SC_ScrollBarAddLine;
    if (pressedArrow_ != Arrow::None) {
        option.activeSubControls = pressedArrow_ == Arrow::Left ? QStyle::SC_ScrollBarSubLine
                                                                : QStyle::SC_ScrollBarAddLine;
        option.state |= QStyle::State_Sunken;
    }
    painter.fillRect(option.rect, palette().color(QPalette::Button));
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

void CSheetTabStrip::paintEvent(QPaintEvent*) {
    // Drawn whole into a picture first, then put on the screen in one piece.
    const qreal ratio = devicePixelRatioF();
    // The buffer is measured in device pixels and made anew when that size changes: a width of 200
    // at ratio 1.5 needs 300.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (buffer_.size() != pixels) {
        buffer_ = QPixmap(pixels);
        buffer_.setDevicePixelRatio(ratio);
    }
    {
        // The inner block ends this painter before the finished picture is drawn on the screen.
        QPainter painter(&buffer_);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.setFont(labelFont_);
        painter.save();
        // Without the clip, labels shifted left would run into the scroll control's area.
        painter.setClipRect(QRect(labelAreaLeft(), 0, width() - labelAreaLeft(), height()));
        const QColor face = palette().color(QPalette::Button);
        for (int i = 0; i < count(); ++i) {
            if (i != current_) {
                drawLabel(painter, i, face);
            }
        }
        // Drawn last so that its slanted edges lie over both neighbours.
        if (current_ >= 0) {
            drawLabel(painter, current_, Qt::white);
        }
        painter.restore();
        drawScrollControl(painter);
    }
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer_);
}

void CSheetTabStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QRect control = scrollControlRect();
    if (control.contains(pos)) {
        // In a control 34 wide the centre is 16, so x 0 to 16 is the left arrow and 17 to 33 the
        // right one.
        const bool left = pos.x() < control.center().x() + 1;
        pressedArrow_ = left ? Arrow::Left : Arrow::Right;
        // The left arrow moves the labels right, towards the first. A refused step asks for no
        // repaint, so the pressed arrow needs its own.
        if (!(left ? shiftRight() : shiftLeft())) {
            redraw();
        }
        return;
    }
    const int hit = labelAt(pos);
    if (hit >= 0 && hit != current_) {
        // Set before the signal, so that a receiver already reads the new selection.
        current_ = hit;
        redraw();
        emit currentChanged(hit);
    }
}

void CSheetTabStrip::mouseReleaseEvent(QMouseEvent*) {
    if (pressedArrow_ != Arrow::None) {
        pressedArrow_ = Arrow::None;
        redraw();
    }
}

void CSheetTabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

void CSheetTabStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // The new font goes into `labelFont_`, not the widget's own font, so it raises no further
        // font change event.
        updateFont();
        setFixedHeight(stripHeight());
        updateGeometry();
        redraw();
    }
}

}  // namespace ferulo::ui
