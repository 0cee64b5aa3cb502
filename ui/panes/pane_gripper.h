// The grip of a docked pane: its caption with a close button and an auto-hide button, along the
// top when the pane stands at the left or right, down its left side when it lies at the top or
// bottom. A floating pane shows neither button.
#pragma once

#include <QAbstractButton>
#include <QWidget>

class QDockWidget;
class QLabel;

namespace ferulo::ui {

// An 11 × 11 button with one glyph: raised under the pointer, sunken while held or checked.
class GripperButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Cross, LeftTriangle };
    GripperButton(Glyph glyph, QWidget* parent);
    QSize sizeHint() const override { return {11, 11}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph glyph_;
};

class PaneGripper : public QWidget {
    Q_OBJECT
public:
    // Becomes `pane`'s title bar.
    explicit PaneGripper(QDockWidget* pane);

    GripperButton* closeButton() const { return close_; }
    GripperButton* autoHideButton() const { return autoHide_; }
    // Drawn sunken for as long as the pane hides itself.
    void setAutoHideOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void autoHideClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Docked at the top or bottom the grip runs down the pane's left side.
    void followArea(Qt::DockWidgetArea area);
    bool vertical() const;
    void placeButtons();

    QDockWidget* pane_;
    GripperButton* close_;
    GripperButton* autoHide_;
};

}  // namespace ferulo::ui
