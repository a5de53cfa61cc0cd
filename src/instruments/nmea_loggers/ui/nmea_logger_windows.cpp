/*
 * Registers the four logger windows by name; each creator builds its window with the port factory
 * and loads its form before handing it over.
 */
#include "nmea_logger_windows.h"

#include "logit_window.h"
#include "maxlogger_window.h"
#include "mlr_window.h"
#include "wenlog_window.h"

namespace qv {

// Each creator captures its own copy of factory, because the parameter is gone once this function
// returns.
void Register_Nmea_Logger_Windows(Qt_Window_Host& host, Logger_Port_Factory factory) {
    host.Register_Window("LogIt", [factory](Window_Context& c, int) -> QWidget* {
        auto* w = new LogIt(c, factory);
        w->Form_Load();
        return w;
    });
    host.Register_Window("MLR", [factory](Window_Context& c, int) -> QWidget* {
        auto* w = new MLR(c, factory);
        w->Form_Load();
        return w;
    });
    host.Register_Window("WenLog", [factory](Window_Context& c, int) -> QWidget* {
        auto* w = new WenLog(c, factory);
        w->Form_Load();
        return w;
    });
    host.Register_Window("MaxLogger", [factory](Window_Context& c, int) -> QWidget* {
        auto* w = new MaxLogger(c, factory);
        w->Form_Load();
        return w;
    });
}

} // namespace qv
