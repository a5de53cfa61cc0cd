#include "display_windows.h"

#include "fixed_zoom.h"
#include "full_screen_zoom_window.h"
#include "pin_chart.h"

namespace qv {

void Register_Display_Windows(Qt_Window_Host& host) {
    host.Register_Window("FullScreenZoom",
                         [](Window_Context& c, int) { return new FullScreenZoom(c); });
    host.Register_Window("FixedZoom", [](Window_Context& c, int) { return new FixedZoom(c); });
    host.Register_Window("PinChart", [](Window_Context& c, int) { return new PinChart(c); });
}

} // namespace qv
