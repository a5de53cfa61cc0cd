#include "formats_windows.h"

#include "csv2igc.h"
#include "igc2csv.h"

namespace qv {

void Register_Formats_Windows(Qt_Window_Host& host) {
    host.Register_Window("IGC2CSV", [](Window_Context& c, int) -> QWidget* {
        // The window does its work as it loads, before it is shown.
        auto* window = new IGC2CSV(c);
        window->Form_Load();
        return window;
    });
    host.Register_Window("CSV2IGC", [](Window_Context& c, int) { return new CSV2IGC(c); });
}

} // namespace qv
