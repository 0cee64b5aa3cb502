/*
 * Decodes the whole AVI clip into images in open(), so playing only changes which one is painted.
 * play() starts the timer, whose timeouts move current_ on through showFrame(), and the update
 * requested there lets paintEvent() draw that frame. open() leaves the timer stopped, so play()
 * must follow it.
 */
#include "ui/app/animation_player.h"

#include <QFile>
#include <QPainter>
#include <algorithm>

#include "core/app/avi_reader.h"

namespace ferulo::ui {
namespace {

// Clips may ask for any frame time; keep the timer between a busy loop and a frozen picture.
constexpr int kMinFrameMs = 10;
constexpr int kMaxFrameMs = 10000;

QImage ToImage(const std::vector<uint32_t>& pixels, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Copied row by row, as scanLine() gives where each image row starts, while pixels holds
        // its rows without gaps: row y begins at y * width.
        std::copy_n(pixels.begin() + std::size_t(y) * width, width,
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    }
    return image;
}

}  // namespace

AnimationPlayer::AnimationPlayer(QWidget* parent) : QWidget(parent) {
    // No division by zero: play() starts the timer only for two frames or more, and open() stops
    // it before clearing them.
    connect(&timer_, &QTimer::timeout, this, [this] { showFrame((current_ + 1) % frameCount()); });
}

bool AnimationPlayer::open(const QString& path) {
    timer_.stop();
    frames_.clear();
    clipSize_ = QSize();
    current_ = 0;
    std::optional<app::AviClip> clip;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        clip = app::ReadAvi(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    if (clip) {
        for (const std::vector<uint32_t>& pixels : clip->frames) {
            frames_.push_back(ToImage(pixels, clip->width, clip->height));
        }
        clipSize_ = QSize(clip->width, clip->height);
        // Rounds to the nearest millisecond: 66667 gives 67167 / 1000 = 67. A frame time of 0
        // stays 0 and is raised to kMinFrameMs.
        const uint32_t ms = (clip->microSecPerFrame + 500) / 1000;
        timer_.setInterval(int(std::clamp<uint32_t>(ms, kMinFrameMs, kMaxFrameMs)));
    }
    updateGeometry();
    update();
    return clip.has_value();
}

void AnimationPlayer::play() {
    showFrame(0);
    if (frameCount() > 1) {
        timer_.start();
    }
}

void AnimationPlayer::stop() {
    timer_.stop();
    showFrame(0);
}

QColor AnimationPlayer::backdrop() const {
    return frames_.empty() ? QColor() : frames_.front().pixelColor(0, 0);
}

void AnimationPlayer::showFrame(int index) {
    current_ = index;
    update();
}

void AnimationPlayer::paintEvent(QPaintEvent*) {
    if (frames_.empty()) {
        return;
    }
    const QImage& frame = frames_[current_];
    // Centred at its own size; shrunk, keeping its proportions, only when the widget is smaller.
    QSize size = frame.size();
    if (size.width() > width() || size.height() > height()) {
        // A 200x100 frame in a 100x100 widget becomes 100x50, drawn 25 pixels down.
        size.scale(this->size(), Qt::KeepAspectRatio);
    }
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != frame.size());
    painter.drawImage(target, frame);
}

}  // namespace ferulo::ui
