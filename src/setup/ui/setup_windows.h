// Registers the setup subsystem's windows with the program's window host:
// the task editor Task_Create (with the add-a-turnpoint window it opens
// itself) and the settings windows and wizard.
#pragma once

#include "core/ui/window_host.h"
#include "setup/settings_saves.h"

namespace qv {

void Register_Setup_Windows(Qt_Window_Host& host, Setup_Links links);

} // namespace qv
