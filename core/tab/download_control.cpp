#include "core/tab/download_control.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/text/text_utils.h"

namespace ferulo::tab {

namespace {
enum class Change { Toggle, Set, Clear };

struct DownloadCommand {
    int id;
    Change change;
    std::array<uint32_t, 4> bits;  // in the order they change; 0 ends the list
};

constexpr DownloadCommand kCommands[] = {
    {36275, Change::Toggle, {kDlNoScripts}},
    {36276, Change::Toggle, {kDlNoJava}},
    {36277, Change::Toggle, {kDlNoRunActiveX}},
    {36278, Change::Toggle, {kDlNoDownloadActiveX}},
    {36279, Change::Toggle, {kDlImages}},
    {36280, Change::Toggle, {kDlBackgroundSounds}},
    {36281, Change::Toggle, {kDlVideos}},
    {36282, Change::Set, {kDlBackgroundSounds, kDlVideos, kDlImages}},
    {36283, Change::Clear, {kDlBackgroundSounds, kDlVideos, kDlImages}},
    {36284, Change::Clear, {kDlNoScripts, kDlNoJava, kDlNoDownloadActiveX, kDlNoRunActiveX}},
    {36285, Change::Set, {kDlNoScripts, kDlNoJava, kDlNoDownloadActiveX, kDlNoRunActiveX}},
    {36286, Change::Toggle, {kDlNoCache}},
    {36287, Change::Toggle, {kDlSilent}},
};

const DownloadCommand* Find(int id) {
    for (const DownloadCommand& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

constexpr std::string_view kAudioExtensions[] = {
    "mp3", "m4a", "aac",  "oga", "ogg",  "opus", "wav", "weba", "flac",
    "wma", "mid", "midi", "aif", "aiff", "au",   "snd", "mka",  "ra",
};
}  // namespace

bool IsDownloadCommand(int command) {
    return Find(command) != nullptr;
}

std::vector<uint32_t> DownloadCommandSteps(int command, uint32_t flags) {
    std::vector<uint32_t> steps;
    const DownloadCommand* found = Find(command);
    if (!found)
        return steps;
    for (uint32_t bit : found->bits) {
        if (bit == 0)
            break;
        switch (found->change) {
            case Change::Toggle:
                flags ^= bit;
                break;
            case Change::Set:
                flags |= bit;
                break;
            case Change::Clear:
                flags &= ~bit;
                break;
        }
        steps.push_back(flags);
    }
    return steps;
}

uint32_t ApplyDownloadCommand(int command, uint32_t flags) {
    const std::vector<uint32_t> steps = DownloadCommandSteps(command, flags);
    return steps.empty() ? flags : steps.back();
}

bool TakesAwayKeptContent(uint32_t before, uint32_t after) {
    constexpr uint32_t kKept = kDlImages | kDlVideos | kDlBackgroundSounds;
    return (before & ~after & kKept) != 0;
}

ContentPolicy PolicyFor(uint32_t flags) {
    ContentPolicy policy{};
    policy.loadImages = (flags & kDlImages) != 0;
    policy.playVideos = (flags & kDlVideos) != 0;
    policy.playSounds = (flags & kDlBackgroundSounds) != 0;
    policy.autoplay = policy.playVideos && policy.playSounds;
    policy.runScripts = (flags & kDlNoScripts) == 0;
    policy.runPlugins = (flags & (kDlNoJava | kDlNoRunActiveX)) == 0;
    policy.loadObjects = (flags & kDlNoDownloadActiveX) == 0;
    policy.useCache = (flags & kDlNoCache) == 0;
    policy.showDialogs = (flags & kDlSilent) == 0;
    return policy;
}

bool IsAudioPath(std::string_view urlPath) {
    const size_t dot = urlPath.rfind('.');
    if (dot == std::string_view::npos || urlPath.find('/', dot) != std::string_view::npos)
        return false;
    const std::string extension = text::AsciiLower(urlPath.substr(dot + 1));
    return std::find(std::begin(kAudioExtensions), std::end(kAudioExtensions), extension) !=
           std::end(kAudioExtensions);
}

bool BlocksRequest(const ContentPolicy& policy, RequestKind kind, std::string_view urlPath) {
    switch (kind) {
        case RequestKind::Image:
        case RequestKind::Favicon:
            return !policy.loadImages;
        case RequestKind::Media:
            return IsAudioPath(urlPath) ? !policy.playSounds : !policy.playVideos;
        case RequestKind::Object:
            return !policy.loadObjects || !policy.runPlugins;
        case RequestKind::Document:
        case RequestKind::Other:
            return false;
    }
    return false;
}

}  // namespace ferulo::tab
