// Plays a small AVI clip in a loop: the busy animation of the progress box and the animation band.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace ferulo::ui {

class AnimationPlayer : public QWidget {
    Q_OBJECT
public:
    explicit AnimationPlayer(QWidget* parent = nullptr);

    // Loads the clip and shows its first frame, stopped. On failure the widget shows nothing and
    // false is returned.
    bool open(const QString& path);

    // From the first frame to the last, over and over.
    void play();
    // Back to the first frame, the resting picture.
    void stop();

    bool isPlaying() const { return timer_.isActive(); }
    int frameCount() const { return int(frames_.size()); }
    int currentFrame() const { return current_; }
    QSize clipSize() const { return clipSize_; }
    // The first frame's top-left pixel, which small clips use as their background; invalid
    // without a clip.
    QColor backdrop() const;

    QSize sizeHint() const override { return clipSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(int index);

    std::vector<QImage> frames_;
    QSize clipSize_;
    int current_ = 0;
    QTimer timer_;
};

}  // namespace ferulo::ui
