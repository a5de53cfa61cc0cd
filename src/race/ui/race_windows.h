// Registers the RACE interface's windows and menu operations with the
// program's window host. They reach RACE's database through the one given.
#pragma once

#include "core/race_database.h"
#include "core/ui/window_host.h"

namespace qv {

void Register_Race_Windows(Qt_Window_Host& host, Race_Database& database);

} // namespace qv
