// Mouse gestures over a page: right-drag strokes in four directions, the two rocker gestures and
// the left double click. The recogniser is fed the page's mouse events in order and says, for
// each, whether the page gets it, which action to run and what the status bar shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::tab {

// Action numbers as the settings store them; numbers outside 0..6 do nothing.
enum GestureAction : int {
    kGestureBack = 0,
    kGestureForward = 1,
    kGestureRefresh = 2,  // Ctrl held: complete reload
    kGestureParentDirectory = 3,
    kGesturePreviousTab = 4,
    kGestureNextTab = 5,
    kGestureClose = 6,
    kGestureNothing = 7,
};

struct GestureSettings {
    bool enabled = false;  // bMouseJ: actions and the status text
    int threshold = 20;    // iMouseJSence: pixels a stroke must cover
    int left = 0, right = 1, up = 3, down = 2;
    int leftThenRight = 5;  // left held, then right pressed
    int rightThenLeft = 4;  // right held, then left pressed
    int doubleClick = 7;    // left double click
};
GestureSettings GestureSettingsFrom(const app::AppSettings& settings);

enum class MouseEventKind {
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    Move,
    CaptureLost,  // the gesture can no longer see the pointer (focus or window lost)
};

struct MouseInput {
    MouseEventKind kind;
    bool leftHeld = false;  // buttons held at the event, counting a press being reported
    bool rightHeld = false;
    double x = 0, y = 0;  // screen coordinates, y growing downwards
    int64_t timeMs = 0;
};

// What becomes of the event itself.
enum class Disposition { Pass, Swallow };

// What becomes of the right-button press held back while a gesture was tracked, decided when the
// tracking ends.
enum class HeldPress {
    None,            // tracking has not ended with this event
    Swallowed,       // the gesture acted: the page never sees the press
    PassedOn,        // a gesture was drawn but ran nothing: the press goes on, no release follows
    ReplayedAsClick  // nothing was drawn: the press goes on with a release at `replayX/Y`
};

struct GestureOutput {
    Disposition disposition = Disposition::Pass;
    HeldPress heldPress = HeldPress::None;
    double replayX = 0, replayY = 0;  // the last pointer position, for ReplayedAsClick
    // The action to run now: only when gestures are enabled and the number is 0..6.
    std::optional<int> action;
    // The status bar text, when a stroke added an arrow and gestures are enabled.
    std::optional<std::string> statusText;
};

class GestureRecognizer {
public:
    explicit GestureRecognizer(const GestureSettings& settings = {}) : settings_(settings) {}
    void setSettings(const GestureSettings& settings) { settings_ = settings; }

    GestureOutput feed(const MouseInput& input);

    bool tracking() const { return tracking_; }
    const std::string& gestureText() const { return gesture_; }  // UTF-8 arrows

private:
    GestureOutput feedIdle(const MouseInput& input);
    GestureOutput feedTracking(const MouseInput& input);
    void startTracking(const MouseInput& input);
    void trackMove(const MouseInput& input, GestureOutput& output);
    void endTracking(bool acted, GestureOutput& output);
    void run(int action, GestureOutput& output) const;

    GestureSettings settings_;
    bool leftThenRight_ = false;  // the rocker's left release is still to be swallowed
    bool tracking_ = false;
    double originX_ = 0, originY_ = 0;
    double lastX_ = 0, lastY_ = 0;
    std::string gesture_;
    std::string lastArrow_;
    std::optional<int64_t> lastStrokeMs_;
};

}  // namespace ferulo::tab
