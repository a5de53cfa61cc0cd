// The Garmin windows with the window host: GARMIN, a new one for each
// Garmin menu entry clicked (its port index the argument), and GarminSetup.
#pragma once

#include "garmin_window.h"

namespace qv {

// ports makes the serial port of each transfer; empty for the real ones.
void Register_Garmin_Windows(Qt_Window_Host& host, garmin::Port_Factory ports = {});

} // namespace qv
