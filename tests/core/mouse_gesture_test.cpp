#include "core/tab/mouse_gesture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app/app_settings.h"

using namespace ferulo::tab;

namespace {

using Kind = MouseEventKind;

struct Point {
    double x, y;
    int64_t timeMs;
};

MouseInput Event(Kind kind, bool leftHeld, bool rightHeld, Point at = {0, 0, 0}) {
    return MouseInput{kind, leftHeld, rightHeld, at.x, at.y, at.timeMs};
}

// A right press at the first point, moves through the others and the release at the last.
std::vector<MouseInput> Stroke(std::initializer_list<Point> points) {
    std::vector<MouseInput> events{Event(Kind::RightDown, false, true, *points.begin())};
    for (const Point& p : points)
        if (&p != points.begin())
            events.push_back(Event(Kind::Move, false, true, p));
    events.push_back(Event(Kind::RightUp, false, false, *(points.end() - 1)));
    return events;
}

GestureSettings Enabled(int threshold = 20) {
    GestureSettings settings;
    settings.enabled = true;
    settings.threshold = threshold;
    return settings;  // left 0, right 1, up 3, down 2, left-then-right 5, right-then-left 4
}

std::string Shown(const std::string& gesture) {
    return "マウスジェスチャー : " + gesture + " ";
}

struct Outcome {
    std::vector<std::string> statuses;
    std::vector<int> actions;
    HeldPress heldPress = HeldPress::None;
    double replayX = 0, replayY = 0;
    bool allSwallowed = true;
};

Outcome Feed(GestureRecognizer& recognizer, const std::vector<MouseInput>& events) {
    Outcome outcome;
    for (const MouseInput& event : events) {
        const GestureOutput out = recognizer.feed(event);
        if (out.statusText)
            outcome.statuses.push_back(*out.statusText);
        if (out.action)
            outcome.actions.push_back(*out.action);
        if (out.heldPress != HeldPress::None) {
            outcome.heldPress = out.heldPress;
            outcome.replayX = out.replayX;
            outcome.replayY = out.replayY;
        }
        outcome.allSwallowed = outcome.allSwallowed && out.disposition == Disposition::Swallow;
    }
    return outcome;
}

TEST(MouseGesture, StrokesRunTheirActionOrLetThePressThrough) {
    const struct {
        const char* name;
        std::vector<MouseInput> events;
        std::vector<std::string> statuses;
        std::vector<int> actions;
        HeldPress heldPress;
    } cases[] = {
        {"left", Stroke({{200, 200, 0}, {170, 200, 10}}), {Shown("←")}, {0}, HeldPress::Swallowed},
        {"right", Stroke({{200, 200, 0}, {230, 200, 10}}), {Shown("→")}, {1}, HeldPress::Swallowed},
        {"up", Stroke({{200, 200, 0}, {200, 170, 10}}), {Shown("↑")}, {3}, HeldPress::Swallowed},
        {"down", Stroke({{200, 200, 0}, {200, 230, 10}}), {Shown("↓")}, {2}, HeldPress::Swallowed},
        {"down then right",
         Stroke({{200, 200, 0}, {200, 230, 10}, {230, 230, 20}}),
         {Shown("↓"), Shown("↓→")},
         {},
         HeldPress::PassedOn},
        {"slow left in steps, each under the pause",
         Stroke(
             {{200, 200, 0}, {175, 200, 100}, {150, 200, 250}, {125, 200, 400}, {100, 200, 550}}),
         {Shown("←")},
         {0},
         HeldPress::Swallowed},
        {"left, 300 ms still, left",
         Stroke({{200, 200, 0}, {170, 200, 10}, {140, 200, 310}}),
         {Shown("←")},
         {0},
         HeldPress::Swallowed},
        {"left, pause, left",
         Stroke({{200, 200, 0}, {170, 200, 10}, {140, 200, 311}}),
         {Shown("←"), Shown("←←")},
         {},
         HeldPress::PassedOn},
        {"left, back right, left",
         Stroke({{200, 200, 0}, {170, 200, 10}, {200, 200, 20}, {170, 200, 30}}),
         {Shown("←"), Shown("←→"), Shown("←→←")},
         {},
         HeldPress::PassedOn},
    };
    for (const auto& c : cases) {
        GestureRecognizer recognizer(Enabled());
        const Outcome outcome = Feed(recognizer, c.events);
        EXPECT_EQ(outcome.statuses, c.statuses) << c.name;
        EXPECT_EQ(outcome.actions, c.actions) << c.name;
        EXPECT_EQ(outcome.heldPress, c.heldPress) << c.name;
        EXPECT_TRUE(outcome.allSwallowed) << c.name;
        EXPECT_FALSE(recognizer.tracking()) << c.name;
    }
}

TEST(MouseGesture, ADragShorterThanTheThresholdIsAPlainClick) {
    GestureRecognizer recognizer(Enabled(20));
    // 19.9 px counts as 19, and moves that do not count leave the origin where it was.
    Outcome outcome = Feed(recognizer, Stroke({{100, 100, 0}, {119.9, 100, 10}, {105, 112, 20}}));
    EXPECT_TRUE(outcome.statuses.empty());
    EXPECT_TRUE(outcome.actions.empty());
    EXPECT_EQ(outcome.heldPress, HeldPress::ReplayedAsClick);
    EXPECT_EQ(outcome.replayX, 105);
    EXPECT_EQ(outcome.replayY, 112);

    outcome = Feed(recognizer, Stroke({{100, 100, 0}, {112, 100, 10}, {120, 100, 20}}));
    EXPECT_EQ(outcome.statuses, std::vector{Shown("→")});
}

// Screen y grows downwards, so (dx, dy) = (100, -100) is up and to the right: 45 degrees.
TEST(MouseGesture, TruncatedAnglesFallIntoTheirSectors) {
    const struct {
        double dx, dy;
        const char* arrow;
        int threshold = 20;
    } cases[] = {
        {100, -100, "↑"},   // 45
        {99, -100, "↑"},    // 45.3
        {100, -99, "→"},    // 44.7
        {-100, -100, "↑"},  // 135
        {-100, -97, "↑"},   // 135.9
        {-100, -96, "←"},   // 136.2
        {-100, 100, "↓"},   // 225
        {-100, 99, "←"},    // 224.7
        {-99, 100, "↓"},    // 225.3
        {100, 100, "↓"},    // 315
        {100, 97, "↓"},     // 315.9
        {100, 96, "→"},     // 316.2
        {-30, 0, "←"},     {0, 30, "↓"},
        {1, 0.99, "→", 1},  // under a pixel down counts as straight right, not 315
    };
    for (const auto& c : cases) {
        GestureRecognizer recognizer(Enabled(c.threshold));
        recognizer.feed(Event(Kind::RightDown, false, true, {500, 500, 0}));
        const GestureOutput out =
            recognizer.feed(Event(Kind::Move, false, true, {500 + c.dx, 500 + c.dy, 10}));
        EXPECT_EQ(out.statusText, Shown(c.arrow)) << c.dx << ", " << c.dy;
    }
}

TEST(MouseGesture, AMoveOfUnderAPixelBothWaysHasNoDirection) {
    GestureRecognizer recognizer(Enabled(1));
    const Outcome outcome = Feed(recognizer, Stroke({{500, 500, 0}, {500.9, 500.9, 10}}));
    EXPECT_TRUE(outcome.statuses.empty());
    EXPECT_EQ(outcome.heldPress, HeldPress::ReplayedAsClick);
}

struct Step {
    MouseInput input;
    Disposition disposition;
    std::optional<int> action = std::nullopt;
    HeldPress heldPress = HeldPress::None;
};

void ExpectSteps(const char* name, GestureRecognizer& recognizer, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const GestureOutput out = recognizer.feed(steps[i].input);
        EXPECT_EQ(out.disposition, steps[i].disposition) << name << ", step " << i;
        EXPECT_EQ(out.action, steps[i].action) << name << ", step " << i;
        EXPECT_EQ(out.heldPress, steps[i].heldPress) << name << ", step " << i;
    }
}

constexpr auto kPass = Disposition::Pass;
constexpr auto kSwallow = Disposition::Swallow;

TEST(MouseGesture, RockersDoubleClicksAndLostCapture) {
    const Point left{170, 200, 10};
    const Point press{200, 200, 0};
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"right held, then left",
         {{Event(Kind::RightDown, false, true), kSwallow},
          {Event(Kind::LeftDown, true, true), kSwallow, 4, HeldPress::Swallowed},
          {Event(Kind::LeftUp, false, true), kPass},
          {Event(Kind::RightUp, false, false), kPass}}},
        {"left held, then right; its left release is swallowed once",
         {{Event(Kind::LeftDown, true, false), kPass},
          {Event(Kind::RightDown, true, true), kSwallow, 5},
          {Event(Kind::RightUp, true, false), kPass},
          {Event(Kind::LeftUp, false, false), kSwallow},
          {Event(Kind::LeftDown, true, false), kPass},
          {Event(Kind::LeftUp, false, false), kPass}}},
        {"left released while a later right drag is tracked",
         {{Event(Kind::LeftDown, true, false), kPass},
          {Event(Kind::RightDown, true, true), kSwallow, 5},
          {Event(Kind::RightDown, false, true), kSwallow},
          {Event(Kind::LeftUp, false, true), kSwallow, std::nullopt, HeldPress::Swallowed},
          {Event(Kind::LeftUp, false, false), kPass}}},
        {"left released during tracking, no rocker",
         {{Event(Kind::RightDown, false, true), kSwallow},
          {Event(Kind::LeftUp, false, true), kSwallow},
          {Event(Kind::RightUp, false, false), kSwallow, std::nullopt,
           HeldPress::ReplayedAsClick}}},
        {"double click", {{Event(Kind::LeftDoubleClick, true, false), kPass, 2}}},
        {"double click while tracking",
         {{Event(Kind::RightDown, false, true), kSwallow},
          {Event(Kind::LeftDoubleClick, true, true), kSwallow, 2, HeldPress::Swallowed},
          {Event(Kind::RightUp, false, false), kPass}}},
        {"capture lost after one arrow",
         {{Event(Kind::RightDown, false, true, press), kSwallow},
          {Event(Kind::Move, false, true, left), kSwallow},
          {Event(Kind::CaptureLost, false, true), kSwallow, 0, HeldPress::Swallowed},
          {Event(Kind::Move, false, true), kPass}}},
        {"capture lost before anything was drawn",
         {{Event(Kind::RightDown, false, true, press), kSwallow},
          {Event(Kind::CaptureLost, false, true), kSwallow, std::nullopt,
           HeldPress::ReplayedAsClick}}},
        {"capture lost outside tracking", {{Event(Kind::CaptureLost, false, false), kPass}}},
        {"moves and releases outside tracking",
         {{Event(Kind::Move, false, false), kPass}, {Event(Kind::RightUp, false, false), kPass}}},
    };
    GestureSettings settings = Enabled();
    settings.doubleClick = kGestureRefresh;
    for (const auto& c : cases) {
        GestureRecognizer recognizer(settings);
        ExpectSteps(c.name, recognizer, c.steps);
    }
}

TEST(MouseGesture, WhenOffMovesAreStillSwallowedButNothingRunsOrShows) {
    GestureSettings settings = Enabled();
    settings.enabled = false;
    GestureRecognizer recognizer(settings);

    Outcome outcome = Feed(recognizer, Stroke({{200, 200, 0}, {200, 230, 10}, {230, 230, 20}}));
    EXPECT_TRUE(outcome.allSwallowed);
    EXPECT_TRUE(outcome.statuses.empty());
    EXPECT_EQ(outcome.heldPress, HeldPress::PassedOn);
    EXPECT_EQ(recognizer.gestureText(), "↓→");

    outcome = Feed(recognizer, Stroke({{200, 200, 0}, {170, 200, 10}}));
    EXPECT_TRUE(outcome.actions.empty());
    EXPECT_EQ(outcome.heldPress, HeldPress::Swallowed);

    ExpectSteps("rocker and double click", recognizer,
                {{Event(Kind::LeftDown, true, false), kPass},
                 {Event(Kind::RightDown, true, true), kSwallow},
                 {Event(Kind::LeftUp, false, true), kSwallow},
                 {Event(Kind::LeftDoubleClick, true, false), kPass}});
}

TEST(MouseGesture, ActionNumbersOutsideTheListRunNothing) {
    for (const uint16_t number : {7, 8, 65535}) {
        ferulo::app::AppSettings app;
        app.bMouseJ = 1;
        app.mouseL = app.mouseRL = number;
        GestureRecognizer recognizer(GestureSettingsFrom(app));
        const Outcome outcome = Feed(recognizer, Stroke({{200, 200, 0}, {170, 200, 10}}));
        EXPECT_TRUE(outcome.actions.empty()) << number;
        EXPECT_EQ(outcome.heldPress, HeldPress::Swallowed) << number;
        ExpectSteps(
            "right, then left", recognizer,
            {{Event(Kind::RightDown, false, true), kSwallow},
             {Event(Kind::LeftDown, true, true), kSwallow, std::nullopt, HeldPress::Swallowed}});
    }
}

TEST(MouseGesture, SettingsComeFromTheirOwnKeys) {
    ferulo::app::AppSettings app;
    const GestureSettings defaults = GestureSettingsFrom(app);
    EXPECT_FALSE(defaults.enabled);
    EXPECT_EQ(defaults.threshold, 20);

    app.bMouseJ = 1;
    app.iMouseJSence = 35;
    app.mouseL = 10;
    app.mouseR = 11;
    app.mouseU = 12;
    app.mouseD = 13;
    app.mouseLR = 14;
    app.mouseRL = 15;
    app.mouseDC = 16;
    const GestureSettings s = GestureSettingsFrom(app);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.threshold, 35);
    EXPECT_EQ((std::vector{s.left, s.right, s.up, s.down, s.leftThenRight, s.rightThenLeft,
                           s.doubleClick}),
              (std::vector{10, 11, 12, 13, 14, 15, 16}));
}

}  // namespace
