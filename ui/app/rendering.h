// Chooses between hardware and software rendering before the engine starts.
#pragma once

namespace ferulo::ui {

// True when the machine has no hardware acceleration (no render node, or the desktop asks for
// software GL): the engine then starts faster and uses less memory rendering in software.
// FERULO_RENDERING=software or =hardware overrides the guess.
bool PreferSoftwareRendering();

}  // namespace ferulo::ui
