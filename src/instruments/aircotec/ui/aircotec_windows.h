// The Aircotec windows, registered with the window host by their names:
// "Aircotec_pwc2csv" and "Aircotec_tnc2csv", the .pwc and .tnc file
// converters. main() calls this once.
#pragma once

#include "core/ui/window_host.h"

namespace qv {

void Register_Aircotec_Windows(Qt_Window_Host& host);

} // namespace qv
