// The scoring windows, registered with the window host by their names:
// "Cylinder" (the scoring window), "Task_Draw" (the task map) and
// "AddaProblem" (the problem report). main() calls this once; links are what
// scoring hands results to (RACE, OziExplorer), null where not installed.
#pragma once

#include "core/ui/window_host.h"
#include "cylinder.h"

namespace qv {

void Register_Scoring_Windows(Qt_Window_Host& host, const Scoring_Links& links = {});

} // namespace qv
