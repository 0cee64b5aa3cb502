// The small box shown while the program starts, exits or rewrites a long page: a looping
// animation above one line of text. Its owner shows it without waiting and deletes it afterwards.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace ferulo::ui {

class AnimationPlayer;

class ProgressBox : public QDialog {
    Q_OBJECT
public:
    // Plays `<profileDir>/Res/Fer.avi`; without it the animation area stays empty.
    ProgressBox(const QString& profileDir, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    AnimationPlayer* animation() const { return animation_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centre();
    void takeBackdropOf(const AnimationPlayer& player);

    AnimationPlayer* animation_ = nullptr;
    QLabel* label_ = nullptr;
};

// Shows a box for work on `worker`'s behalf. The caller deletes it when the work ends; it also goes
// with `worker`, whose answers never come once it is gone.
ProgressBox* ShowProgressFor(QObject* worker, const QString& profileDir, const QString& text,
                             QWidget* parent);

}  // namespace ferulo::ui
