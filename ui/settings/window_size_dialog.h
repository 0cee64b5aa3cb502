// Asks for a window's new width and height ("ウインドウサイズ"), each from 1 to 5000.
#pragma once

#include <QDialog>

class QAbstractSpinBox;

namespace ferulo::ui {

class WindowSizeDialog : public QDialog {
    Q_OBJECT
public:
    WindowSizeDialog(int width, int height, QWidget* parent = nullptr);

    // The entered numbers; valid once the dialog was accepted.
    int newWidth() const;
    int newHeight() const;

    // Refuses a size out of range, the height first, and stays open on the field in error.
    void accept() override;

private:
    QAbstractSpinBox* widthField_;
    QAbstractSpinBox* heightField_;
};

}  // namespace ferulo::ui
