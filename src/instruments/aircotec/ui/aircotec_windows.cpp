/*
 * Registers four Aircotec windows with the host, each as a function that creates the window, runs
 * its Form_Load and returns it ready to show. The port factory is passed on to the AircotecTN
 * window alone, which calls it once per transfer.
 */
#include "aircotec_windows.h"

#include "aircotec_converters.h"
#include "aircotec_tn.h"
#include "csv2wpt.h"
#include "instruments/serial/qt_serial_port.h"

namespace qv {

void Register_Aircotec_Windows(Qt_Window_Host& host, aircotec::Topnav_Port_Factory ports) {
    using aircotec::Topnav_Converter_Window;
    // kind is captured by value, so each registered function keeps its own converter after the
    // loop has ended.
    for (const auto kind : {Topnav_Converter_Window::Kind::PWC, Topnav_Converter_Window::Kind::TNC})
        host.Register_Window(kind == Topnav_Converter_Window::Kind::PWC ? "Aircotec_pwc2csv"
                                                                        : "Aircotec_tnc2csv",
                             [kind](Window_Context& c, int) -> QWidget* {
                                 // The window does its work as it loads, before it is shown.
                                 auto* window = new Topnav_Converter_Window(kind, c);
                                 window->Form_Load();
                                 return window;
                             });
    for (const char* converter : {"Aircotec_pwc2csv", "Aircotec_tnc2csv"})
        host.Takes_New_Work(converter);
    // The default has to be in place before the next registration, whose lambda copies ports. Each
    // call makes a new Qt_Serial_Port owned by the caller.
    if (!ports) ports = [] { return std::unique_ptr<Comm_Port>(new Qt_Serial_Port); };
    host.Register_Window("AircotecTN", [ports](Window_Context& c, int) -> QWidget* {
        auto* window = new aircotec::Aircotec_TN(c, ports);
        window->Form_Load();
        return window;
    });
    host.Register_Window("CSV2WPT", [](Window_Context& c, int) -> QWidget* {
        auto* window = new aircotec::CSV2WPT(c);
        window->Form_Load();
        return window;
    });
}

} // namespace qv
