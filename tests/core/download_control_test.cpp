#include "core/tab/download_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/frame/command_table.h"

namespace ferulo::tab {
namespace {

// Bits no command names; every command must keep them.
constexpr uint32_t kForeign = 0x80000001u | 0x8000u | 0x800u | 0x1u;

TEST(DownloadControl, EveryCommandChangesOnlyItsBits) {
    struct Case {
        int command;
        uint32_t before;
        uint32_t after;
    };
    const Case cases[] = {
        {36275, 0x70, 0xF0},       {36275, 0xF0, 0x70},       {36276, 0x70, 0x170},
        {36277, 0x70, 0x270},      {36278, 0x70, 0x470},      {36279, 0x70, 0x60},
        {36279, 0x60, 0x70},       {36280, 0x70, 0x30},       {36281, 0x70, 0x50},
        {36282, 0x00, 0x70},       {36282, 0x10, 0x70},       {36283, 0x70, 0x00},
        {36283, 0x7F0, 0x780},     {36284, 0x7F0, 0x70},      {36285, 0x70, 0x7F0},
        {36285, 0x90, 0x790},      {36286, 0x70, 0x4070},     {36286, 0x4070, 0x70},
        {36287, 0x70, 0x40000070}, {36287, 0x40000070, 0x70},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyDownloadCommand(c.command, c.before), c.after) << c.command;
        EXPECT_EQ(ApplyDownloadCommand(c.command, c.before | kForeign), c.after | kForeign)
            << c.command << " lost a bit it does not name";
    }
}

TEST(DownloadControl, GroupCommandsChangeOneBitAtATimeInOrder) {
    EXPECT_EQ(DownloadCommandSteps(36282, 0x0), (std::vector<uint32_t>{0x40, 0x60, 0x70}));
    EXPECT_EQ(DownloadCommandSteps(36283, 0x70), (std::vector<uint32_t>{0x30, 0x10, 0x0}));
    EXPECT_EQ(DownloadCommandSteps(36285, 0x0), (std::vector<uint32_t>{0x80, 0x180, 0x580, 0x780}));
    EXPECT_EQ(DownloadCommandSteps(36284, 0x780),
              (std::vector<uint32_t>{0x700, 0x600, 0x200, 0x0}));
    // A bit already as wanted is still set again: each step is reported.
    EXPECT_EQ(DownloadCommandSteps(36282, 0x70), (std::vector<uint32_t>{0x70, 0x70, 0x70}));
    EXPECT_TRUE(DownloadCommandSteps(36288, 0x70).empty());
    EXPECT_EQ(ApplyDownloadCommand(1000, 0x1234), 0x1234u);
}

// The check marks the menus show after a command, read through the command table.
TEST(DownloadControl, ChecksAfterCommands) {
    auto checked = [](int id, uint32_t flags) {
        return frame::CheckShown(*frame::FindCommand(id), flags);
    };
    uint32_t flags = 0x70;
    EXPECT_TRUE(checked(36282, flags));
    EXPECT_FALSE(checked(36283, flags));
    EXPECT_TRUE(checked(36284, flags));
    flags = ApplyDownloadCommand(36275, flags);  // scripts off
    EXPECT_FALSE(checked(36275, flags));
    EXPECT_FALSE(checked(36284, flags));
    EXPECT_FALSE(checked(36285, flags));
    flags = ApplyDownloadCommand(36285, flags);
    EXPECT_TRUE(checked(36285, flags));
    flags = ApplyDownloadCommand(36279, flags);  // images off
    EXPECT_FALSE(checked(36279, flags));
    EXPECT_FALSE(checked(36282, flags));
    EXPECT_FALSE(checked(36283, flags));
}

TEST(DownloadControl, PolicyOfTheFlagWord) {
    const ContentPolicy open = PolicyFor(0x70);
    EXPECT_TRUE(open.loadImages && open.playVideos && open.playSounds && open.autoplay);
    EXPECT_TRUE(open.runScripts && open.runPlugins && open.loadObjects && open.useCache &&
                open.showDialogs);

    const ContentPolicy closed = PolicyFor(0x40004780);
    EXPECT_FALSE(closed.loadImages || closed.playVideos || closed.playSounds || closed.autoplay);
    EXPECT_FALSE(closed.runScripts || closed.runPlugins || closed.loadObjects || closed.useCache ||
                 closed.showDialogs);

    // Either Java or running ActiveX off is enough to keep plug-ins from running.
    EXPECT_FALSE(PolicyFor(0x170).runPlugins);
    EXPECT_FALSE(PolicyFor(0x270).runPlugins);
    // Sounds off alone still plays videos, but nothing starts on its own.
    const ContentPolicy quiet = PolicyFor(0x30);
    EXPECT_TRUE(quiet.playVideos);
    EXPECT_FALSE(quiet.playSounds);
    EXPECT_FALSE(quiet.autoplay);
}

TEST(DownloadControl, RequestsThatMayNotLeaveTheTab) {
    struct Case {
        uint32_t flags;
        RequestKind kind;
        const char* path;
        bool blocked;
    };
    const Case cases[] = {
        {0x60, RequestKind::Image, "/logo.png", true},
        {0x60, RequestKind::Favicon, "/favicon.ico", true},
        {0x70, RequestKind::Image, "/logo.png", false},
        {0x60, RequestKind::Document, "/page.html", false},
        {0x60, RequestKind::Other, "/app.js", false},
        // Media: audio by extension follows the sound flag, everything else the video flag.
        {0x30, RequestKind::Media, "/song.MP3", true},
        {0x30, RequestKind::Media, "/clip.mp4", false},
        {0x30, RequestKind::Media, "/stream", false},
        {0x50, RequestKind::Media, "/clip.webm", true},
        {0x50, RequestKind::Media, "/stream", true},
        {0x50, RequestKind::Media, "/song.ogg", false},
        {0x50, RequestKind::Media, "/a.mp3/clip", true},  // the extension of a folder is none
        {0x70, RequestKind::Object, "/applet.jar", false},
        {0x470, RequestKind::Object, "/control.cab", true},
        {0x170, RequestKind::Object, "/applet.jar", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlocksRequest(PolicyFor(c.flags), c.kind, c.path), c.blocked)
            << std::hex << c.flags << " " << c.path;
    }
}

}  // namespace
TEST(DownloadControl, WhatTheRendererKeepsMustBeFetchedAnewOnlyWhenTakenAway) {
    const struct {
        uint32_t before, after;
        bool anew;
    } cases[] = {
        {0x70, 0x60, true},     // pictures off
        {0x70, 0x50, true},     // videos off
        {0x70, 0x30, true},     // sounds off
        {0x60, 0x70, false},    // pictures back on
        {0x70, 0xF0, false},    // scripts off: nothing kept to redraw
        {0x70, 0x4070, false},  // the cache off is a reload of its own
        {0x70, 0x70, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakesAwayKeptContent(c.before, c.after), c.anew) << c.before << " " << c.after;
}

}  // namespace ferulo::tab
