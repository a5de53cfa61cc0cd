/*
 * Gives the window host one factory for each window name; a factory builds its window with its own
 * copy of the port maker and loads the settings before handing the window over. The pilot search
 * asks the host for such a window by name and runs the search on it.
 */
#include "brauniger_windows.h"

#include "brauniger_track_window.h"
#include "galileo_window.h"
#include "instruments/serial/qt_serial_port.h"

namespace qv {

void Register_Brauniger_Windows(Qt_Window_Host& host, brauniger::Port_Factory ports) {
    if (!ports) ports = [] { return std::unique_ptr<Comm_Port>(new Qt_Serial_Port); };
    host.Register_Window("Compeo", [ports](Window_Context& c, int) -> QWidget* {
        auto* w = new brauniger::Compeo(c, ports);
        w->Form_Load();
        return w;
    });
    host.Register_Window("Competino", [ports](Window_Context& c, int) -> QWidget* {
        auto* w = new brauniger::Competino(c, ports);
        w->Form_Load();
        return w;
    });
    host.Register_Window("Galileo", [ports](Window_Context& c, int) -> QWidget* {
        auto* w = new brauniger::Galileo(c, ports);
        w->Form_Load();
        return w;
    });
    host.Register_Window("Compeo2", [ports](Window_Context& c, int) -> QWidget* {
        auto* w = new brauniger::Compeo2(c, ports);
        w->Form_Load();
        return w;
    });
    host.Register_Window("Competino2", [ports](Window_Context& c, int) -> QWidget* {
        auto* w = new brauniger::Competino2(c, ports);
        w->Form_Load();
        return w;
    });
}

// True only says that find_id ran, not that a pilot was found. qobject_cast yields null for a null
// pointer and for other window types, while "Galileo" passes as a subclass.
bool Find_Brauniger_Pilot(Qt_Window_Host& host, const std::string& window) {
    auto* w = qobject_cast<brauniger::Brauniger_Window*>(host.Load_Window(window));
    if (!w) return false;
    w->find_id();
    return true;
}

} // namespace qv
