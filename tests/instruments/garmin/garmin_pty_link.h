// A Garmin link through the real serial layer on a pseudo-terminal's device,
// with scripted seams and the system clock: what the end-to-end and
// wire-time tests run on their worker threads.
#pragma once

#include "instruments/garmin/garmin_link.h"
#include "instruments/serial/qt_serial_port.h"
#include "instruments/serial/serial_job.h"

#include "core/text.h"
#include "core/ui/qt_seams.h"
#include "support/doubles.h"
#include "support/garmin_simulator.h"
#include "support/pty_instrument.h"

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

// The same as a job on a worker thread, as a window runs it, with the
// instrument's line started before and stopped after; false when the port
// did not open.
inline bool Run_Garmin_Job(Pty_Link_Seams& seams, Pty_Instrument& pty,
                           const std::function<void(garmin::Garmin_Link&)>& work) {
    bool opened = false;
    pty.Start();
    Serial_Job job([&] { opened = Run_Garmin_Link(seams, pty.Device(), work); });
    job.Start();
    job.Wait();
    pty.Stop();
    return opened;
}

// A long D300 track log (a "GPS 12 XL v4"'s): point i lies 37 semicircles
// north and 29 west of the one before, two seconds later.
inline void Load_Long_Track_Log(Garmin_Simulator& sim, int points) {
    sim.Track_Log.clear();
    for (int i = 0; i < points; ++i)
        sim.Track_Log.push_back(
            {34, Sim_D300({static_cast<int32_t>(554000000 + 37 * i),
                           static_cast<int32_t>(-90000000 - 29 * i),
                           static_cast<uint32_t>(700000000 + 2 * i), 0.0f, i == 0})});
}

// n turnpoints "T0", "T1", ... with comments "TURNPOINT i".
inline std::vector<Waypoint_Record> Numbered_Turnpoints(int n) {
    std::vector<Waypoint_Record> turnpoints;
    for (int i = 0; i < n; ++i) {
        Waypoint_Record w;
        w.Name = Fixed("T" + std::to_string(i), 6);
        w.Position = {45.0 + i * 0.001, 6.0 - i * 0.002};
        w.Comment = Fixed("TURNPOINT " + std::to_string(i), 40);
        w.Altitude = static_cast<float>(1000 + i);
        turnpoints.push_back(w);
    }
    return turnpoints;
}

} // namespace qv::test
