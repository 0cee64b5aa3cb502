#include "ui/app/progress_box.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/app/animation_player.h"

namespace ferulo::ui {
namespace {

// Keeps the box the same size whether or not the clip could be read.
const QSize kEmptyAnimationSize(160, 48);
const QSize kLargestAnimationSize(320, 160);
constexpr int kMinimumWidth = 300;

QSize AnimationArea(const AnimationPlayer& player) {
    QSize size = player.clipSize();
    if (size.isEmpty()) {
        return kEmptyAnimationSize;
    }
    if (size.width() > kLargestAnimationSize.width() ||
        size.height() > kLargestAnimationSize.height()) {
        size.scale(kLargestAnimationSize, Qt::KeepAspectRatio);
    }
    return size;
}

}  // namespace

// The box takes the clip's background so that the picture does not sit in it as a patch.
void ProgressBox::takeBackdropOf(const AnimationPlayer& player) {
    const QColor backdrop = player.backdrop();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, backdrop);
    colours.setColor(QPalette::WindowText, backdrop.lightnessF() > 0.5 ? QColor(0x20, 0x20, 0x20)
                                                                       : QColor(0xF0, 0xF0, 0xF0));
    setPalette(colours);
    setAutoFillBackground(true);
}

ProgressBox::ProgressBox(const QString& profileDir, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Ferulo"));
    setModal(false);

    animation_ = new AnimationPlayer(this);
    if (animation_->open(QDir(profileDir).filePath(QStringLiteral("Res/Fer.avi")))) {
        animation_->play();
        takeBackdropOf(*animation_);
    }
    animation_->setFixedSize(AnimationArea(*animation_));

    label_ = new QLabel(text, this);
    label_->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    layout->addWidget(animation_, 0, Qt::AlignHCenter);
    layout->addWidget(label_);
    setFixedSize(sizeHint().expandedTo(QSize(kMinimumWidth, 0)));
}

QString ProgressBox::text() const {
    return label_->text();
}

void ProgressBox::keyPressEvent(QKeyEvent* event) {
    // The box ends only when its owner is done; Enter and Escape must not close it.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void ProgressBox::closeEvent(QCloseEvent* event) {
    // Nor may the window manager close it; a close() of the owner still works.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ProgressBox::showEvent(QShowEvent* event) {
    centre();
    QDialog::showEvent(event);
}

void ProgressBox::centre() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    // A parent not shown yet has no place on the screen worth following.
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : desk;
    QRect box(QPoint(), frameGeometry().size());
    box.moveCenter(around.center());
    if (desk.isValid()) {
        box.moveLeft(std::clamp(box.left(), desk.left(),
                                std::max(desk.left(), desk.right() - box.width() + 1)));
        box.moveTop(std::clamp(box.top(), desk.top(),
                               std::max(desk.top(), desk.bottom() - box.height() + 1)));
    }
    move(box.topLeft());
}

ProgressBox* ShowProgressFor(QObject* worker, const QString& profileDir, const QString& text,
                             QWidget* parent) {
    auto* box = new ProgressBox(profileDir, text, parent);
    QObject::connect(worker, &QObject::destroyed, box, &QObject::deleteLater);
    box->show();
    return box;
}

}  // namespace ferulo::ui
