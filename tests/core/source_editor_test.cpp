#include "core/tab/source_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder_test.h"

using ferulo::tab::DesktopEditor;
using ferulo::tab::EditorCommand;
using ferulo::tab::EditorCommandFor;
using ferulo::tab::FindDesktopEntry;

namespace {

const std::string kFile = "/home/u/.local/share/Ferulo/PageEdit00000001.htm";
using Words = std::vector<std::string>;

// Any setting but the default names the program and its arguments; no shell ever sees it.
TEST(SourceEditor, SettingGivesProgramAndArguments) {
    const DesktopEditor desktop{"/usr/share/applications/mousepad.desktop",
                                "[Desktop Entry]\nExec=mousepad %F\n", "", ""};
    const EditorCommand desktops{"mousepad", {kFile}};
    const struct {
        const char* setting;
        std::optional<EditorCommand> expected;
    } cases[] = {
        {"notepad.exe", desktops},
        {"NotePad.EXE", desktops},
        {"", desktops},
        {"  \t", desktops},
        {"/usr/bin/mousepad", EditorCommand{"/usr/bin/mousepad", {kFile}}},
        {"  gvim   -f ", EditorCommand{"gvim", {"-f", kFile}}},
        {"'/opt/My Editor/edit' --new", EditorCommand{"/opt/My Editor/edit", {"--new", kFile}}},
        {"\"/opt/My Editor/edit\"", EditorCommand{"/opt/My Editor/edit", {kFile}}},
        {"/opt/My\\ Editor/edit", EditorCommand{"/opt/My Editor/edit", {kFile}}},
        {"ed \"say \\\"hi\\\" \\$HOME\"", EditorCommand{"ed", {"say \"hi\" $HOME", kFile}}},
        {"emacsclient -a '' -c", EditorCommand{"emacsclient", {"-a", "", "-c", kFile}}},
        {"ed; rm -rf ~ *", EditorCommand{"ed;", {"rm", "-rf", "~", "*", kFile}}},
        {"notepad.exe -x", EditorCommand{"notepad.exe", {"-x", kFile}}},
        {"\"/opt/unclosed", std::nullopt},
        {"ed 'unclosed", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorCommandFor(c.setting, kFile, desktop), c.expected) << c.setting;
}

// The desktop's editor: its entry's Exec line with the field codes filled in, else $VISUAL or
// $EDITOR in a terminal.
TEST(SourceEditor, DesktopEditorFromItsEntryOrTheEnvironment) {
    const std::string path = "/usr/share/applications/ed.desktop";
    const struct {
        const char* entry;
        const char* visual;
        const char* editor;
        std::optional<EditorCommand> expected;
    } cases[] = {
        {"[Desktop Entry]\nName=Ed\nExec=ed %U\n", "", "", EditorCommand{"ed", {kFile}}},
        {"[Desktop Entry]\r\nExec=vim %F\r\nTerminal=true\r\n", "", "",
         EditorCommand{"x-terminal-emulator", {"-e", "vim", kFile}}},
        {"[Desktop Entry]\nName=Ed\nIcon=ed-icon\nExec=\"/opt/an ed/ed\" --file=%f %i %c %k\n", "",
         "", EditorCommand{"/opt/an ed/ed", {"--file=" + kFile, "--icon", "ed-icon", "Ed", path}}},
        {"[Desktop Entry]\nExec=ed %d %D %n %m 100%%\n", "", "",
         EditorCommand{"ed", {"100%", kFile}}},
        // The string escapes come before the quoting: four backslashes are one.
        {"[Desktop Entry]\nExec=\"/opt/a\\\\\\\\b\"\\s-x %f\n", "", "",
         EditorCommand{"/opt/a\\b", {"-x", kFile}}},
        {"[Desktop Entry]\nExec=ed\n[Desktop Action new]\nExec=other %f\n", "", "",
         EditorCommand{"ed", {kFile}}},
        {"[Desktop Action new]\nExec=other %f\n[Desktop Entry]\nExec[ja]=x\nExec = ed %f\n", "", "",
         EditorCommand{"ed", {kFile}}},
        {"[Desktop Entry]\nName=No Exec\n", "nano -w", "vi",
         EditorCommand{"x-terminal-emulator", {"-e", "nano", "-w", kFile}}},
        {"", "", "vi", EditorCommand{"x-terminal-emulator", {"-e", "vi", kFile}}},
        {"", " ", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const DesktopEditor desktop{path, c.entry, c.visual, c.editor};
        EXPECT_EQ(EditorCommandFor("notepad.exe", kFile, desktop), c.expected) << c.entry;
    }
}

using DesktopEntryTest = ferulo::test::TempFolderTest;

TEST_F(DesktopEntryTest, FoundInTheFirstFolderThatHoldsIt) {
    namespace fs = std::filesystem;
    const std::string home = File("home"), system = File("system");
    for (const std::string& file :
         {home + "/kde/write.desktop", system + "/kde-write.desktop", system + "/ed.desktop"}) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file) << "[Desktop Entry]\n";
    }
    fs::create_directories(system + "/folder.desktop");
    const std::vector<std::string> dirs{home, system};
    EXPECT_EQ(FindDesktopEntry("ed.desktop", dirs), system + "/ed.desktop");
    EXPECT_EQ(FindDesktopEntry("kde-write.desktop", dirs), home + "/kde/write.desktop");
    EXPECT_EQ(FindDesktopEntry("folder.desktop", dirs), "");
    EXPECT_EQ(FindDesktopEntry("missing.desktop", dirs), "");
    EXPECT_EQ(FindDesktopEntry("../system/ed.desktop", {home + "/kde"}), "");
    EXPECT_EQ(FindDesktopEntry("", dirs), "");
}

}  // namespace
