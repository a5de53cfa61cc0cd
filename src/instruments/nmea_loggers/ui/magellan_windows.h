// The Magellan receiver's window, registered with the window host by its
// name "Magellan" (the main menu's OTHER / MAGELLAN entry). main() calls
// this once.
#pragma once

#include "core/ui/window_host.h"

namespace qv {

void Register_Magellan_Windows(Qt_Window_Host& host);

} // namespace qv
