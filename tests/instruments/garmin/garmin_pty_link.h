// A Garmin link through the real serial layer on a pseudo-terminal's device,
// with scripted seams and the system clock: what the end-to-end and
// wire-time tests run on their worker threads.
#pragma once

#include "instruments/garmin/garmin_link.h"
#include "instruments/serial/qt_serial_port.h"

#include "core/ui/qt_seams.h"
#include "support/doubles.h"

#include <functional>
#include <string>

namespace qv::test {

struct Pty_Link_Seams {
    Scripted_Prompter prompter;
    Memory_Message_List lstTask, lstGPSWpt, lstGPSTrk;
    System_Clock clock;
};

// Opens the port as the Garmin window does (COM 1 on the device, 1024-byte
// buffer), runs work on the link and closes it; false when it did not open.
inline bool Run_Garmin_Link(Pty_Link_Seams& seams, const std::string& device,
                            const std::function<void(garmin::Garmin_Link&)>& work) {
    Qt_Serial_Port port;
    garmin::Garmin_Services s;
    s.prompter = &seams.prompter;
    s.lstTask = &seams.lstTask;
    s.lstGPSWpt = &seams.lstGPSWpt;
    s.lstGPSTrk = &seams.lstGPSTrk;
    s.clock = &seams.clock;
    garmin::Garmin_Link link(port, s);
    if (!link.Open_Garmin_Port(1, device, 1024)) return false;
    work(link);
    link.Close_Garmin_Port();
    return true;
}

} // namespace qv::test
