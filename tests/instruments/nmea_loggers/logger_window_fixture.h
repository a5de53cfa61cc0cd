// The logger windows on a window host with scripted seams and a
// competition in a temporary folder, their transfers going to a simulated
// logger: on the fake port with the virtual clock, or (pty) on a
// pseudo-terminal through the real Qt serial port.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "formats/ui/csv2igc.h"
#include "formats/ui/formats_windows.h"
#include "instruments/nmea_loggers/ui/logger_window.h"
#include "instruments/nmea_loggers/ui/nmea_logger_windows.h"
#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/list_lines.h"
#include "support/pmlr_simulator.h"
#include "support/qt_app.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qv::test {

// Real time for the waits on a real line. A command's time on the wire
// (well under a quarter second) is waited out, as the line needs it; the
// protocol's pauses of half a second and more are recorded, not waited.
class Unpaused_Clock : public Clock {
  public:
    Date_Time Now() override { return Date_Time{}; }
    int64_t Monotonic_Ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void Pause(double seconds) override {
        if (seconds < 0.25)
            std::this_thread::sleep_for(
                std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6)));
        else
            Pauses.push_back(seconds);
    }
    std::vector<double> Pauses;
};

struct Logger_Windows {
    // fake: transfers on the fake port; otherwise the Qt serial port on the
    // device qv.ini's [SERIAL] COM1 names.
    Logger_Windows(Simulated_Instrument& sim, bool fake, const std::string& device = "")
        : sim(sim) {
        namespace fs = std::filesystem;
        services.clock = fake ? static_cast<Clock*>(&clock) : &real_clock;
        services.host = &host;
        state.Program_Directory = dir.File("prog");
        state.Program_Ini_File = dir.File("prog/qv.ini");
        state.Comp_ID = "COMP01";
        state.Comp_Directory = dir.File("comp");
        state.Work_Directory = dir.File("work");
        state.Task_Directory = dir.File("comp/TASK01");
        state.Task_Number = 1;
        state.Auto_Mode = "Y";
        state.Use_Waypoints = "N";
        state.Garmin_Comports[0] = 1;
        state.Task_Loaded = True_Flag;
        fs::create_directories(state.Work_Directory);
        fs::create_directories(state.Task_Directory + "/PILOTDATA");
        fs::create_directories(state.Program_Directory + "/inifiles");
        dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + device + "\r\n");
        Logger_Port_Factory factory;
        if (fake) factory = [this] { return std::make_unique<Fake_Port>(this->sim, clock); };
        Register_Nmea_Logger_Windows(host, factory);
        // The program's exports after a download, as main() wires them.
        Register_Formats_Windows(host);
        services.exports = &exports;
    }
    ~Logger_Windows() { host.Unload_All_Windows({}); }

    Logger_Window* Open(const std::string& name) {
        return qobject_cast<Logger_Window*>(host.Open_Window(name));
    }
    template <typename T> T* Control(const std::string& window, const char* name) {
        QWidget* w = host.Window(window);
        return w ? w->findChild<T*>(name) : nullptr;
    }
    // Clicks the button and waits for the transfer it starts.
    void Click(const std::string& window, const char* name) {
        auto* b = Control<QAbstractButton>(window, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
        qobject_cast<Logger_Window*>(host.Window(window))->Wait_For_Transfer();
    }
    std::vector<std::string> Lines(const std::string& window) {
        return List_Lines(Control<QListWidget>(window, "List1"));
    }

    Simulated_Instrument& sim;
    Temp_Dir dir;
    Program_State state;
    Scripted_Prompter prompter;
    List_Widget_Message_List lstTask;
    Fake_Clock clock;
    Unpaused_Clock real_clock;
    Recording_Launcher launcher;
    Services services{&prompter, &lstTask, &clock, &launcher, nullptr, nullptr};
    Qt_Window_Host host{state, services};
    CSV2IGC_Exports exports{host.Context()};
};

inline bool Has_Line_In(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace qv::test
