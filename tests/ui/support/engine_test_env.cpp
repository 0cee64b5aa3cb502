/*
 * Prepares the process for the engine, then ties the profile's start and shutdown to the lifetime
 * of one scope object.
 */
#include "support/engine_test_env.h"

#include "ui/app/rendering.h"
#include "ui/tab/browser_engine_profile.h"

namespace ferulo::test {

void PrepareEngineProcess() {
    ui::EngineProfile::PrepareProcess(ui::PreferSoftwareRendering());
}

EngineProfileScope::EngineProfileScope() {
    ui::EngineProfile::Init(dir_.path());
}

EngineProfileScope::~EngineProfileScope() {
    // The body of a destructor runs before the members go, so the profile is shut down while its
    // folder in dir_ still exists.
    ui::EngineProfile::Shutdown();
}

}  // namespace ferulo::test
