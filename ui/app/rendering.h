// Chooses between hardware and software rendering before the engine starts. Plain C++, so that
// the bare benchmark program applies the very same rule.
#pragma once

namespace ferulo::ui {

// True when the machine has no hardware acceleration (no render node, or the desktop asks for
// software GL): the engine then starts faster and uses less memory rendering in software.
// FERULO_RENDERING=software or =hardware overrides the guess.
bool PreferSoftwareRendering();

// Keeps Qt Quick and the engine on their software paths; a QT_QUICK_BACKEND chosen by the user
// is left alone. Must run before the QApplication exists.
void UseSoftwareRendering();

// Adds one flag to QTWEBENGINE_CHROMIUM_FLAGS unless it is there already; a flag with blanks is
// quoted. Once that variable is set the engine no longer reads the flags that follow
// --webEngineArgs on the command line, so those have to come this way too.
void AddEngineFlag(const char* flag);

}  // namespace ferulo::ui
