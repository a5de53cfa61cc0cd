/*
 * Hands the host a factory for each Garmin window, which loads the window before returning it.
 */
#include "garmin_windows.h"

#include "garmin_setup.h"
#include "instruments/serial/qt_serial_port.h"

namespace qv {

void Register_Garmin_Windows(Qt_Window_Host& host, garmin::Port_Factory ports) {
    if (!ports) ports = [] { return std::unique_ptr<Comm_Port>(new Qt_Serial_Port); };
    // Made once and captured by value, so all GARMIN windows hold the same turn and file their
    // downloads one at a time.
    auto turn = std::make_shared<garmin::Filing_Turn>();
    host.Register_Window(
        "GARMIN",
        [ports, turn](Window_Context& c, int argument) -> QWidget* {
            auto* w = new garmin::GARMIN(c, ports, turn);
            // A negative argument falls back to port 0: -1 gives 0, 3 stays 3.
            w->Set_Comport(argument < 0 ? 0 : argument);
            return w;
        },
        Instances::New_Per_Argument);
    host.Register_Window("GarminSetup", [](Window_Context& c, int) -> QWidget* {
        auto* w = new garmin::GarminSetup(c);
        w->Form_Load();
        return w;
    });
}

} // namespace qv
