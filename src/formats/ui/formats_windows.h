// The format converters' windows, registered with the window host by their
// names: "IGC2CSV" (IGC file to track file, then scoring) and "CSV2IGC"
// (track file to IGC file; its one instance also serves the export of
// every downloaded track), the KML and GPX converters "IGC2KML", "CSV2KML",
// "IGC2GPX", "CSV2GPX", and the task and turnpoint exports of the Convert
// menu ("Export_Task_KML", ... "Export_Turnpoints_GPX"), which run without
// a window. main() calls this once.
#pragma once

#include "core/ui/window_host.h"

namespace qv {

void Register_Formats_Windows(Qt_Window_Host& host);

} // namespace qv
