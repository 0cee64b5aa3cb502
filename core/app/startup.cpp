#include "core/app/startup.h"

#include "core/app/session_files.h"

namespace ferulo::app {
namespace {

std::string ProfilePath(const std::string& profileDir, const char* name) {
    if (profileDir.empty())
        return name;
    if (profileDir.back() == '/')
        return profileDir + name;
    return profileDir + '/' + name;
}

}  // namespace

std::string RemoveQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '"')
            out.push_back(c);
    }
    return out;
}

std::string HandOffText(std::string_view received) {
    if (received.starts_with('"')) {
        received.remove_prefix(1);
        if (!received.empty())
            received.remove_suffix(1);
    }
    return RemoveQuotes(received);
}

StartBranch ChooseStartBranch(bool commandLineGiven, bool exceptionFileExists,
                              bool doubleInstance) {
    if (commandLineGiven)
        return StartBranch::OpenCommandLine;
    // With several instances allowed, the file may belong to a run that is still going.
    if (exceptionFileExists && !doubleInstance)
        return StartBranch::AskRecovery;
    return StartBranch::ApplyStartMode;
}

std::vector<std::string> StartModeUrls(int initMode, const std::string& profileDir) {
    switch (initMode) {
        case 0:
            return {};
        case 2:
            return {"about:blank"};
        case 3:
            return ReadUrlList(ProfilePath(profileDir, kWindowCloseFile));
        case 4:
            return StartUpUrlsToOpen(ProfilePath(profileDir, kStartUpUrlFile));
        default:
            return {std::string(HOME_MARKER)};
    }
}

std::vector<std::string> CommandLineUrls(const std::vector<std::string>& args) {
    std::vector<std::string> urls;
    urls.reserve(args.size());
    for (const std::string& arg : args) {
        std::string url = RemoveQuotes(arg);
        urls.push_back(url.empty() ? std::string(HOME_MARKER) : std::move(url));
    }
    return urls;
}

}  // namespace ferulo::app
