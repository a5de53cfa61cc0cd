// The settings windows and the setup wizard, registered with the program's
// window host under their names: TaskSetup, CompSetup, QV_Options,
// KMLSetup, GPXSetup and WizardMain (which leads to the other pages).
#pragma once

#include "core/ui/window_host.h"
#include "setup/settings_saves.h"

namespace qv {

// links: the RACE services the windows use; either may be null until the
// RACE interface provides them (the task list then says it cannot be read,
// and the RACE competition files are not written).
void Register_Settings_Windows(Qt_Window_Host& host, Setup_Links links);

} // namespace qv
