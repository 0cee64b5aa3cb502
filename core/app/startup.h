// Decisions of the program start: what the command line, a handed-over command line, the
// crash-recovery file and the start mode open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferulo::app {

// Stands for the home page wherever a URL is expected.
inline constexpr std::string_view HOME_MARKER = "gOhOmE!!!";

// The text with every double quote removed.
std::string RemoveQuotes(std::string_view text);

// The URL in a command line handed over by a second start: a leading quote takes the last
// character with it, then every remaining double quote is removed.
std::string HandOffText(std::string_view received);

enum class StartBranch {
    OpenCommandLine,  // the command line's URLs, nothing else
    AskRecovery,      // offer the tabs of the run that ended abnormally
    ApplyStartMode,
};

StartBranch ChooseStartBranch(bool commandLineGiven, bool exceptionFileExists, bool doubleInstance);

// URLs the start mode opens, in order: 0 nothing, 2 a blank page, 3 the tabs of the last exit,
// 4 the enabled start-up URLs, 1 and any other value the home page. profileDir holds the files.
std::vector<std::string> StartModeUrls(int initMode, const std::string& profileDir);

// One URL per argument, quotes removed; an argument of quotes only opens the home page.
std::vector<std::string> CommandLineUrls(const std::vector<std::string>& args);

}  // namespace ferulo::app
