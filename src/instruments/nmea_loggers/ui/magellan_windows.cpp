/*
 * Tells the window host how to build the Magellan window, with its form loaded before it is
 * returned.
 */
#include "magellan_windows.h"

#include "magellan.h"

namespace qv {

void Register_Magellan_Windows(Qt_Window_Host& host) {
    host.Register_Window("Magellan", [](Window_Context& c, int) -> QWidget* {
        auto* window = new Magellan(c);
        window->Form_Load();
        return window;
    });
}

} // namespace qv
