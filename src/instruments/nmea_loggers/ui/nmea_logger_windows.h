// Registers the windows of the NMEA-sentence loggers with the window host:
// LogIt and MLR.
#pragma once

#include "logger_window.h"

namespace qv {

// factory makes each transfer's port (the Qt serial port when empty).
void Register_Nmea_Logger_Windows(Qt_Window_Host& host, Logger_Port_Factory factory = {});

} // namespace qv
