// The Brauniger windows with the window host.
#pragma once

#include "brauniger_window.h"

namespace qv {

// ports makes the serial port of each transfer; empty for the real ones.
void Register_Brauniger_Windows(Qt_Window_Host& host, brauniger::Port_Factory ports = {});

// find_id on the window of that name ("Compeo", "Competino"), which is
// loaded without being shown when it is not open. False when the name is
// no Brauniger window.
bool Find_Brauniger_Pilot(Qt_Window_Host& host, const std::string& window);

} // namespace qv
