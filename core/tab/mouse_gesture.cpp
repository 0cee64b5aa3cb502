#include "core/tab/mouse_gesture.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "core/app/app_settings.h"

namespace ferulo::tab {

namespace {

constexpr int64_t kRepeatPauseMs = 300;  // after a longer pause the same arrow counts again
constexpr std::string_view kStatusPrefix = "マウスジェスチャー : ";

// Whole degrees in [0, 360), counter-clockwise from the right, with `up` growing upwards.
int StrokeAngle(double dx, double up) {
    if (up == 0)
        return dx > 0 ? 0 : 180;
    if (dx == 0)
        return up > 0 ? 90 : 270;
    double degrees = std::atan2(up, dx) * 180.0 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360;
    return static_cast<int>(degrees);
}

// Less than a pixel along an axis counts as none, so a nearly straight stroke is straight. Empty
// for a move of under a pixel both ways, which a threshold below two lets through.
std::string_view StrokeArrow(double dx, double up) {
    if (std::abs(dx) < 1)
        dx = 0;
    if (std::abs(up) < 1)
        up = 0;
    if (dx == 0 && up == 0)
        return {};
    const int angle = StrokeAngle(dx, up);
    if (angle < 45 || angle > 315)
        return "→";
    if (angle <= 135)
        return "↑";
    if (angle < 225)
        return "←";
    return "↓";
}

std::optional<int> OneArrowAction(const std::string& gesture, const GestureSettings& settings) {
    if (gesture == "←")
        return settings.left;
    if (gesture == "→")
        return settings.right;
    if (gesture == "↑")
        return settings.up;
    if (gesture == "↓")
        return settings.down;
    return std::nullopt;
}

}  // namespace

GestureSettings GestureSettingsFrom(const app::AppSettings& settings) {
    GestureSettings gesture;
    gesture.enabled = settings.bMouseJ != 0;
    gesture.threshold = settings.iMouseJSence;
    gesture.left = settings.mouseL;
    gesture.right = settings.mouseR;
    gesture.up = settings.mouseU;
    gesture.down = settings.mouseD;
    gesture.leftThenRight = settings.mouseLR;
    gesture.rightThenLeft = settings.mouseRL;
    gesture.doubleClick = settings.mouseDC;
    return gesture;
}

GestureOutput GestureRecognizer::feed(const MouseInput& input) {
    return tracking_ ? feedTracking(input) : feedIdle(input);
}

GestureOutput GestureRecognizer::feedIdle(const MouseInput& input) {
    GestureOutput output;
    switch (input.kind) {
        case MouseEventKind::LeftDown:
            if (input.rightHeld) {
                run(settings_.rightThenLeft, output);
                output.disposition = Disposition::Swallow;
            }
            break;
        case MouseEventKind::LeftUp:
            if (leftThenRight_) {
                leftThenRight_ = false;
                output.disposition = Disposition::Swallow;
            }
            break;
        case MouseEventKind::LeftDoubleClick:
            run(settings_.doubleClick, output);
            break;
        case MouseEventKind::RightDown:
            if (input.leftHeld) {
                run(settings_.leftThenRight, output);
                leftThenRight_ = true;
            } else {
                startTracking(input);
            }
            output.disposition = Disposition::Swallow;
            break;
        case MouseEventKind::RightUp:
        case MouseEventKind::Move:
        case MouseEventKind::CaptureLost:
            break;
    }
    return output;
}

// While tracking the page sees nothing; the held press is settled when tracking ends.
GestureOutput GestureRecognizer::feedTracking(const MouseInput& input) {
    GestureOutput output;
    output.disposition = Disposition::Swallow;
    switch (input.kind) {
        case MouseEventKind::Move:
            trackMove(input, output);
            break;
        case MouseEventKind::LeftDown:
            if (input.rightHeld)
                run(settings_.rightThenLeft, output);
            endTracking(true, output);
            break;
        case MouseEventKind::LeftUp:
            if (leftThenRight_) {
                leftThenRight_ = false;
                endTracking(true, output);
            }
            break;
        case MouseEventKind::LeftDoubleClick:
            run(settings_.doubleClick, output);
            endTracking(true, output);
            break;
        case MouseEventKind::RightUp:
        case MouseEventKind::CaptureLost:
            endTracking(false, output);
            break;
        case MouseEventKind::RightDown:
            break;
    }
    return output;
}

void GestureRecognizer::startTracking(const MouseInput& input) {
    tracking_ = true;
    originX_ = lastX_ = input.x;
    originY_ = lastY_ = input.y;
    gesture_.clear();
    lastArrow_.clear();
    lastStrokeMs_.reset();
}

void GestureRecognizer::trackMove(const MouseInput& input, GestureOutput& output) {
    lastX_ = input.x;
    lastY_ = input.y;
    const double dx = input.x - originX_;
    const double up = originY_ - input.y;
    if (static_cast<int>(std::hypot(dx, up)) < settings_.threshold)
        return;
    const std::string_view arrow = StrokeArrow(dx, up);
    if (arrow.empty())
        return;
    originX_ = input.x;
    originY_ = input.y;
    if (arrow == lastArrow_ && lastStrokeMs_ && input.timeMs - *lastStrokeMs_ > kRepeatPauseMs)
        lastArrow_.clear();
    if (arrow != lastArrow_) {
        gesture_ += arrow;
        lastArrow_ = arrow;
        if (settings_.enabled)
            output.statusText = std::string(kStatusPrefix) + gesture_ + " ";
    }
    lastStrokeMs_ = input.timeMs;
}

void GestureRecognizer::endTracking(bool acted, GestureOutput& output) {
    tracking_ = false;
    if (!acted) {
        if (const std::optional<int> action = OneArrowAction(gesture_, settings_)) {
            run(*action, output);
            acted = true;
        }
    }
    if (acted) {
        output.heldPress = HeldPress::Swallowed;
    } else if (!gesture_.empty()) {
        output.heldPress = HeldPress::PassedOn;
    } else {
        output.heldPress = HeldPress::ReplayedAsClick;
        output.replayX = lastX_;
        output.replayY = lastY_;
    }
}

void GestureRecognizer::run(int action, GestureOutput& output) const {
    if (settings_.enabled && action >= kGestureBack && action <= kGestureClose)
        output.action = action;
}

}  // namespace ferulo::tab
