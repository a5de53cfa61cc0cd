// The Aircotec windows, registered with the window host by their names:
// "Aircotec_pwc2csv" and "Aircotec_tnc2csv", the .pwc and .tnc file
// converters; "AircotecTN", the Top Navigator window; "CSV2WPT", the
// waypoint-file writer. main() calls this once; ports makes each transfer's
// port (the computer's serial ports when empty).
#pragma once

#include "core/ui/window_host.h"
#include "instruments/aircotec/ui/aircotec_tn.h"

namespace qv {

void Register_Aircotec_Windows(Qt_Window_Host& host, aircotec::Topnav_Port_Factory ports = {});

} // namespace qv
