// The scoring windows as the program puts them together: a window host with
// the scoring windows registered, the operator's side scripted, and a
// competition folder copied from a fixture into a temporary folder with one
// of its tasks loaded.
#pragma once

#include "core/date_time.h"
#include "core/task_loader.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "scoring/ui/cylinder.h"
#include "scoring/ui/scoring_windows.h"
#include "scoring/ui/task_draw.h"
#include "support/doubles.h"
#include "support/list_lines.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {

// A clock whose pauses can look at the windows while they wait.
class Watching_Clock : public Fake_Clock {
  public:
    std::function<void()> During_Pause;
    void Pause(double seconds) override {
        Fake_Clock::Pause(seconds);
        if (During_Pause) During_Pause();
    }
};

inline void Flush_Events() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The fixture competition of the whole-task tests: TASK01 a goal race
// (take-off, start cylinder, two turnpoints, goal cylinder) with six pilot
// track files, TASK02 a free distance along an axis.
inline constexpr const char* Race_Competition = "scoring/score_task/PTA006";

struct Scoring_Shell {
    Temp_Dir dir;
    Program_State state;
    Scripted_Prompter prompter;
    Memory_Message_List lstTask;
    Watching_Clock clock;
    Recording_Launcher launcher;
    Services services{&prompter, &lstTask, &clock, &launcher, nullptr, nullptr};
    Qt_Window_Host host{state, services};

    // links: what Accept hands results to (none by default).
    explicit Scoring_Shell(const Scoring_Links& links = {}) {
        services.host = &host;
        Register_Scoring_Windows(host, links);
        std::filesystem::create_directories(dir.Path() / "prog");
        clock.Current = Make_Date(2006, 1, 15, 19, 0, 0);
    }
    ~Scoring_Shell() {
        host.Unload_All_Windows({});
        Flush_Events();
    }

    std::string Comp() const { return dir.File("comp"); }
    std::string Task() const { return dir.File("comp/TASK01"); }
    std::string Pilotdata() const { return dir.File("comp/TASK01/PILOTDATA"); }

    // Copies the competition and loads TASK<nn>; the scoring window then
    // opens without scoring by itself (AUTO_MODE "N").
    void Load(const std::string& competition = Race_Competition, int task = 1) {
        dir.Copy_Fixture(competition, "comp");
        Load_Copied("comp/TASK0" + std::to_string(task));
    }
    // A task folder of tests/data/core/tasks as TASK01, with an empty
    // PILOTDATA folder.
    void Load_Task_Folder(const std::string& task_fixture) {
        dir.Copy_Fixture(task_fixture, "comp/TASK01");
        std::filesystem::create_directories(Pilotdata());
        Load_Copied("comp/TASK01");
    }
    void Load_Copied(const std::string& task_folder) {
        Init_QV(state, dir.File("prog"), Comp(), Make_Date(2006, 1, 15));
        state.Comp_Directory = Comp();
        state.Task_Directory = dir.File(task_folder);
        ASSERT_TRUE(Setup_Task(state, services).Loaded);
        state.Auto_Mode = "N";
        lstTask.Clear();
        prompter.Log.clear();
    }

    Cylinder* Open_Cylinder() { return qobject_cast<Cylinder*>(host.Open_Window("Cylinder")); }
    Task_Draw* Map() const { return qobject_cast<Task_Draw*>(host.Window("Task_Draw")); }

    template <class T = QWidget> T* Control(const std::string& window, const std::string& name) {
        QWidget* w = host.Window(window);
        if (!w) return nullptr;
        if (w->objectName() == To_Q(name)) return qobject_cast<T*>(w);
        return w->findChild<T*>(To_Q(name));
    }

    // Selects the track file in the scoring window's list as a click would.
    void Select(const std::string& file) {
        auto* list = Control<QListWidget>("Cylinder", "filPilot");
        ASSERT_NE(list, nullptr);
        const auto found = list->findItems(Path_To_Q(file), Qt::MatchFixedString);
        ASSERT_EQ(found.size(), 1) << file;
        list->setCurrentItem(found.front());
    }
    // Opens the scoring window and scores the file with "Score Goal based Task".
    void Score(const std::string& file) {
        if (!host.Window("Cylinder")) {
            ASSERT_NE(Open_Cylinder(), nullptr);
        }
        Select(file);
        Click("Cylinder", "option3");
    }
    void Click(const std::string& window, const std::string& name) {
        auto* b = Control<QAbstractButton>(window, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

// The verdict boxes the scoring window shows, top to bottom.
struct Shown_Box {
    std::string Name;
    std::string Caption;
    bool Ticked = false;
    QColor Colour;
    int Top = 0;
};

inline std::vector<Shown_Box> Shown_Boxes(QWidget* window) {
    std::vector<Shown_Box> boxes;
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        const QString name = box->objectName();
        const bool verdict = name == "tocheck" || name == "sscheck" || name == "goalcheck" ||
                             name == "goaltimecheck" || name.startsWith("tpcheck(");
        if (!verdict || box->isHidden()) continue;
        boxes.push_back({From_Q(name), From_Q(box->text()), box->isChecked(),
                         box->palette().color(QPalette::Window), box->y()});
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const Shown_Box& a, const Shown_Box& b) { return a.Top < b.Top; });
    return boxes;
}

// The control name a verdict box of the engine is shown in.
inline std::string Control_Name(const Verdict_Box& box) {
    return box.Kind == Verdict_Kind::Turnpoint
               ? box.Control + "(" + std::to_string(box.Number) + ")"
               : box.Control;
}

// Where the review pictures go: beside the test executables.
inline std::string Review_Folder() {
    const std::string folder = QCoreApplication::applicationDirPath().toStdString() + "/review";
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace qv::test
