// The zoom views and the landing pin map, registered with the window host
// by their given names: "FullScreenZoom", "FixedZoom" and "PinChart".
#pragma once

#include "core/ui/window_host.h"

namespace qv {

void Register_Display_Windows(Qt_Window_Host& host);

} // namespace qv
