// A docked pane that hides itself: when the pointer has left it for a moment the pane gives way
// to a thin strip on the same side, and when the pointer rests on the strip the pane comes back.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

#include "ui/frame/feature_context.h"

class QAction;
class QDockWidget;
class QTimer;

namespace ferulo::ui {

class PaneGripper;

// The commands a pane that hides itself answers: the strip's button and the switch.
struct AutoHideCommands {
    int stripButton;
    int toggle;
    QString toggleText;
    QString stripPicture;  // shown on the strip's button
};

struct AutoHideSettings {
    uint8_t& enabled;
    uint16_t& delayMs;    // the pane comes back after this; it goes after 0.7 of it
    uint16_t& thickness;  // of the strip, in pixels
};

class PaneAutoHide : public QObject {
    Q_OBJECT
public:
    // Registers the commands and follows the grip's auto-hide button. The active tab's page
    // takes the keyboard before the pane hides; `focusPane` runs after it came back. With the
    // setting on, the pane starts hidden.
    PaneAutoHide(const FeatureContext& context, QDockWidget* pane, PaneGripper* gripper,
                 const AutoHideCommands& commands, AutoHideSettings settings,
                 std::function<void()> focusPane);

    bool isOn() const { return settings_.enabled != 0; }
    // Follows the setting: on starts watching the pointer; off brings a hidden pane back.
    void setOn(bool on);
    // Hides the pane behind its strip now (the start with the setting on).
    void hideNow();
    // The strip's button: the strip goes and the pane shows.
    void showPane();
    // The pane's show/hide command: a pane hidden behind its strip counts as hidden. Returns
    // whether the pane now shows.
    bool togglePane();
    // True while the pane is hidden behind the strip.
    bool isHidden() const;
    QDockWidget* strip() const { return strip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerMoved(const QPoint& globalPos);
    void hideIfStillOutside();
    void showIfStillOnStrip();
    bool pointerOutsidePane() const;
    bool pointerOnStrip() const;

    void toggle();
    void restoreShownSize();

    const FeatureContext context_;
    PaneGripper* gripper_;
    QAction* toggleAction_ = nullptr;
    QDockWidget* pane_;
    QDockWidget* strip_;
    AutoHideSettings settings_;
    std::function<void()> focusPane_;
    QTimer* hideTimer_;
    QTimer* showTimer_;
    bool watching_ = false;
    QPoint pointer_;   // global, from the last mouse move anywhere in the program
    QSize shownSize_;  // the pane's size when it last went behind its strip
};

}  // namespace ferulo::ui
