/*
 * Gives the host one factory per window name, so a window is built when its factory runs. The
 * factories here ignore their integer argument; the hand-tow windows are registered by their own
 * function.
 */
#include "display_windows.h"

#include "fixed_zoom.h"
#include "full_screen_zoom_window.h"
#include "hand_tow_windows.h"
#include "html_form.h"
#include "pin_chart.h"

namespace qv {

void Register_Display_Windows(Qt_Window_Host& host) {
    host.Register_Window("FullScreenZoom",
                         [](Window_Context& c, int) { return new FullScreenZoom(c); });
    host.Register_Window("FixedZoom", [](Window_Context& c, int) { return new FixedZoom(c); });
    host.Register_Window("PinChart", [](Window_Context& c, int) { return new PinChart(c); });
    Register_Hand_Tow_Windows(host);
    host.Register_Window("HTMLForm", [](Window_Context& c, int) { return new HTMLForm(c); });
}

} // namespace qv
