// The Brauniger windows with their host, settings and folders in a
// temporary directory, and the simulated instrument behind every port they
// make: the fake port on the virtual clock, or (real) the windows' own
// serial ports and the computer's clock.
#pragma once

#include "core/ini_file.h"
#include "core/text.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "instruments/brauniger/ui/brauniger_windows.h"
#include "support/brauniger_simulator.h"
#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/list_lines.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qv::test {

inline const Sim_Waypoint Launch{45.51, 6.51, "A01", "LAUNCH", 1234};

// The computer's clock for the far end of a pseudo-terminal, whose pauses
// are skipped: a test waits for data, never out a pause.
class Pty_Clock : public System_Clock {
  public:
    void Pause(double) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};
inline const Sim_Waypoint Pilot_42{49.0, 98.0, "TEST12", "TEST1200042 ALPHA", 42};

struct Window_Shell {
    Temp_Dir dir;
    Program_State state;
    Scripted_Prompter prompter;
    Memory_Message_List lstTask;
    Fake_Clock fake_clock;
    Pty_Clock system_clock;
    Recording_Launcher launcher;
    Services services{&prompter, &lstTask, &fake_clock, &launcher, nullptr, nullptr};
    Qt_Window_Host host{state, services};
    Brauniger_Simulator sim;

    // real: the windows' own serial ports and the computer's clock, its
    // pauses skipped.
    explicit Window_Shell(bool real = false) {
        services.host = &host;
        if (real) {
            services.clock = &system_clock;
            Register_Brauniger_Windows(host);
        } else {
            Register_Brauniger_Windows(host, [this] {
                return std::unique_ptr<Comm_Port>(new Fake_Port(sim, fake_clock));
            });
        }
        for (const char* d : {"prog/inifiles", "work", "comp"})
            std::filesystem::create_directories(dir.Path() / d);
        state.Program_Directory = dir.File("prog");
        state.Program_Ini_File = dir.File("prog/qv.ini");
        state.Work_Directory = dir.File("work");
        state.Comp_Directory = dir.File("comp");
        state.Comp_ID = "TEST12";
        state.Turnpoint_File = dir.File("comp/TEST12.csv");
        dir.Write(
            "comp/TEST12.csv",
            "\"A01   \",45.51,6.51,1234.7,\"LAUNCH\"\r\n\"B02   \",-33.925,-18.4,12.9,\"\"\r\n");
    }
    // A task 3 loaded with its PILOTDATA and IGC folders.
    void Load_Task() {
        for (const char* d : {"comp/task3/PILOTDATA", "comp/task3/IGC"})
            std::filesystem::create_directories(dir.Path() / d);
        state.Task_Directory = dir.File("comp/task3");
        state.Pilotdata_Directory = dir.File("comp/task3/PILOTDATA");
        state.Task_Number = 3;
        state.Task_Loaded = True_Flag;
    }
    ~Window_Shell() {
        host.Unload_All_Windows({});
        QCoreApplication::processEvents();
    }
    brauniger::Brauniger_Window* Open(const std::string& name) {
        return qobject_cast<brauniger::Brauniger_Window*>(host.Open_Window(name));
    }
    static void Click(QWidget* w, const char* button) {
        auto* b = w->findChild<QPushButton*>(button);
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

} // namespace qv::test
