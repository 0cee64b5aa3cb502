// A tab's download-control flag word: what its pages may load and run, how the commands change
// it, and what that means for each request the page makes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ferulo::tab {

enum DownloadFlag : uint32_t {
    kDlImages = 0x10,
    kDlVideos = 0x20,
    kDlBackgroundSounds = 0x40,
    kDlNoScripts = 0x80,
    kDlNoJava = 0x100,
    kDlNoRunActiveX = 0x200,
    kDlNoDownloadActiveX = 0x400,
    kDlNoCache = 0x4000,
    kDlSilent = 0x40000000,
};

inline constexpr int kCmdDownloadFirst = 36275;
inline constexpr int kCmdDownloadLast = 36287;

bool IsDownloadCommand(int command);

// The flag words a command passes through, one bit at a time in the command's order, so that the
// engine hears of each change; the last is the result. Empty for other commands. Bits the
// command does not name are kept.
std::vector<uint32_t> DownloadCommandSteps(int command, uint32_t flags);

// The flag word after the command; unchanged for other commands.
uint32_t ApplyDownloadCommand(int command, uint32_t flags);

// Whether going from one flag word to the other takes away a kind of content the renderer keeps
// in memory (pictures, videos, sounds): a page loaded again must then fetch its parts anew, or it
// would draw them from that memory without asking.
bool TakesAwayKeptContent(uint32_t before, uint32_t after);

// How the page is set up for the flags.
struct ContentPolicy {
    bool loadImages;
    bool runScripts;
    bool runPlugins;   // Java and ActiveX controls: plug-ins, <object> and <embed>
    bool loadObjects;  // what <object> and <embed> download
    bool playVideos;
    bool playSounds;
    bool autoplay;  // media may start without a click only when both kinds may play
    bool useCache;
    bool showDialogs;
};
ContentPolicy PolicyFor(uint32_t flags);

// The kinds of request the engine tells apart, as far as the flags care.
enum class RequestKind { Document, Image, Favicon, Media, Object, Other };

// Whether a request of the tab must not leave it. Media are told apart by the URL path's
// extension: audio extensions follow the sound flag, everything else the video flag.
bool BlocksRequest(const ContentPolicy& policy, RequestKind kind, std::string_view urlPath);

bool IsAudioPath(std::string_view urlPath);

}  // namespace ferulo::tab
