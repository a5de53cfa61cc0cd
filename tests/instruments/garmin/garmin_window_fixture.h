// The program's shell (main window, window host, a loaded competition in a
// temporary folder) with the Garmin windows and the export fan-out, and
// simulated receivers on pseudo-terminals behind the Garmin ports, each
// reached through the real Qt serial port.
#pragma once

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/text.h"
#include "core/ui_shell_fixture.h"
#include "formats/ui/csv2igc.h"
#include "formats/ui/formats_windows.h"
#include "instruments/garmin/ui/garmin_windows.h"
#include "support/garmin_simulator.h"
#include "support/pty_instrument.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cmath>
#include <memory>

namespace qv::test {

// One receiver on the far end of a pty: at full speed unless a test needs
// a transfer that lasts (a line cut or a window closed in the middle).
struct Pty_Receiver {
    explicit Pty_Receiver(const std::string& model, int baud = Pty_Instrument::Full_Speed)
        : sim(Receiver(model)) {
        pty = std::make_unique<Pty_Instrument>(sim, baud);
    }
    Garmin_Simulator sim;
    std::unique_ptr<Pty_Instrument> pty;
};

inline int32_t Semicircles(double degrees) {
    return static_cast<int32_t>(std::lround(degrees * (2147483648.0 / 180.0)));
}

struct Garmin_Shell : Shell {
    // One receiver per Garmin port, on COM 11, 12, ...: two-digit numbers.
    explicit Garmin_Shell(const std::vector<std::string>& models_,
                          const std::string& switch_off = "N",
                          int baud = Pty_Instrument::Full_Speed)
        : models(models_) {
        for (const std::string& m : models)
            receivers.push_back(std::make_unique<Pty_Receiver>(m, baud));
        // Every receiver answers within the link's waits, so a run never
        // takes long; a cut line is found out quickly.
        Copy_Comp();
        std::string garmin = "[GARMIN]\r\nGARMIN_PORTS_USED=" + std::to_string(models.size()) +
                             "\r\nSWITCH_OFF_GPS_AFTER_DOWNLOAD=" + switch_off + "\r\n";
        for (size_t i = 0; i < models.size(); ++i)
            garmin +=
                "GARMIN_COMPORT" + std::to_string(i + 1) + "=" + std::to_string(Com(i)) + "\r\n";
        garmin += "GARMIN_BUFFER_SIZE=0\r\n";
        ini_head = Qv_Ini(Comp(), "Y", garmin);
        Write_Serial_Ini();
        Register_Formats_Windows(host);
        Register_Garmin_Windows(host);
        services.exports = &exports;
        clock.Current = Make_Date(2009, 7, 1, 12, 0, 0);
        Start();
        std::filesystem::create_directories(state.Task_Directory + "/PILOTDATA");
        state.Auto_Mode = "Y";
        // The competition's settings, read after qv.ini, have their own.
        state.Switch_Off_GPS_After_Download = switch_off;
        state.Create_KML = "Y";
        state.Create_GPX = "Y";
    }
    static int Com(size_t i) { return 11 + static_cast<int>(i); }
    // qv.ini with [SERIAL] naming each receiver's pty.
    void Write_Serial_Ini() {
        std::string serial = "[SERIAL]\r\n";
        for (size_t i = 0; i < receivers.size(); ++i)
            serial += "COM" + std::to_string(Com(i)) + "=" + receivers[i]->pty->Device() + "\r\n";
        Write_Ini(ini_head + serial);
    }

    // A track of n points with altitude, and the identification waypoint of
    // the pilot among two others.
    void Load_Receiver(size_t i, Integer pilot, const std::string& name, int points) {
        Garmin_Simulator& sim = receivers[i]->sim;
        // The eTrex sends D301 points and D108 waypoints, the GPS 12 D300 and D100.
        const bool d301 = models[i] == "eTrex";
        sim.Track_Log.clear();
        for (int t = 0; t < points; ++t) {
            const Sim_Point p{Semicircles(46.0 + 0.001 * t + 0.01 * static_cast<double>(i)),
                              Semicircles(7.5 + 0.001 * t),
                              static_cast<uint32_t>(615297600 + 10 * t),
                              1000.0f + static_cast<float>(t), t == 0};
            sim.Track_Log.push_back({34, d301 ? Sim_D301(p) : Sim_D300(p)});
        }
        const Pilot_State held = state.Current_Pilot;
        state.Current_Pilot.Pilot_Number = pilot;
        state.Current_Pilot.Pilot_Name = Fixed(name, 20);
        const Waypoint_Record id = Build_Pilot_ID_Waypoint(state);
        state.Current_Pilot = held;
        const int type = d301 ? 108 : 100;
        auto wpt = [&](const Waypoint_Record& w) {
            return Sim_Record{
                35, Sim_Waypoint_Data(type, {w.Name, Semicircles(w.Position.Lat),
                                             Semicircles(w.Position.Lon), w.Altitude, w.Comment})};
        };
        Waypoint_Record a;
        a.Name = "TP01  ";
        a.Position = {46.1, 7.6};
        a.Comment = "FIRST";
        sim.Waypoints = {wpt(a), wpt(id)};
    }
    void Start_Ptys() {
        for (auto& r : receivers)
            r->pty->Start();
    }
    // The window of Garmin port i, opened from the main menu; its
    // identification has ended.
    garmin::GARMIN* Open(size_t i) {
        Click("mnuGarmin08(" + std::to_string(i) + ")");
        garmin::GARMIN* w = Window(i);
        if (w) w->Wait_For_Transfer();
        return w;
    }
    garmin::GARMIN* Window(size_t i) const {
        for (QWidget* w : host.Windows("GARMIN"))
            if (auto* g = qobject_cast<garmin::GARMIN*>(w); g && g->Port_Index() == int(i))
                return g;
        return nullptr;
    }
    template <class T> static T* Child(QWidget* w, const char* name) {
        return w->findChild<T*>(name);
    }
    // Runs the event loop until no Garmin window transfers; the longest
    // time the loop went without turning is kept.
    void Run_Until_Idle(int64_t limit_ms = 120000) {
        QElapsedTimer total, gap;
        total.start();
        gap.start();
        for (;;) {
            bool busy = false;
            for (QWidget* w : host.Windows("GARMIN"))
                busy = busy || qobject_cast<garmin::GARMIN*>(w)->Busy();
            if (!busy || total.elapsed() > limit_ms) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest_gap_ms = std::max<int64_t>(longest_gap_ms, gap.restart());
        }
    }
    std::string Label_Text(QWidget* w, const char* name) {
        return Shown_Text(Child<QLabel>(w, name)->text());
    }
    std::vector<std::string> Lines(QWidget* w, const char* name) {
        return List_Lines(Child<QListWidget>(w, name));
    }
    std::string Task_File(const std::string& relative) const {
        return Find_Existing(state.Task_Directory, relative).value_or("");
    }
    std::string Pilot_Name_Of(Integer pilot) const {
        return Five_Digit_Number(pilot) + "TASK" + Format_Pattern(state.Task_Number, "00");
    }

    CSV2IGC_Exports exports{host.Context()};
    std::vector<std::string> models;
    std::vector<std::unique_ptr<Pty_Receiver>> receivers;
    std::string ini_head;
    int64_t longest_gap_ms = 0;
};

} // namespace qv::test
