// The program as main() puts it together, with the operator's side
// scripted, in a temporary folder:
//   prog/  the program's folder (qv.ini, inifiles/)
//   cwd/   the folder current when the program starts
//   comp/  a copy of a fixture competition
#pragma once

#include "core/ui/core_windows.h"
#include "core/ui/qt_seams.h"
#include "core/ui/qv_main.h"
#include "core/ui/window_host.h"
#include "support/doubles.h"
#include "support/list_lines.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qv::test {

// Runs the deferred deletions of closed windows.
inline void Flush_Events() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline void Press_Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

inline void Mouse(QWidget* target, QEvent::Type type) {
    const QPointF at(2, 2);
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

inline bool Has_Line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct Shell {
    Temp_Dir dir;
    Program_State state;
    Scripted_Prompter prompter;
    List_Widget_Message_List lstTask;
    Fake_Clock clock;
    Recording_Launcher launcher;
    Services services{&prompter, &lstTask, &clock, &launcher, nullptr, nullptr};
    Qt_Window_Host host{state, services};
    std::unique_ptr<QV_Main> main;

    Shell() {
        services.host = &host;
        Register_Core_Windows(host);
        std::filesystem::create_directories(dir.Path() / "prog");
        std::filesystem::create_directories(dir.Path() / "cwd");
    }
    ~Shell() {
        host.Unload_All_Windows({});
        main.reset();
        Flush_Events();
    }

    std::string Prog() const { return dir.File("prog"); }
    std::string Cwd() const { return dir.File("cwd"); }
    std::string Comp() const { return dir.File("comp"); }
    std::string Ini() const { return dir.File("prog/qv.ini"); }

    void Copy_Comp(const std::string& fixture = "core/shell/comp") const {
        dir.Copy_Fixture(fixture, "comp");
    }

    // A qv.ini that works on comp_dir, with extra lines for its sections.
    static std::string Qv_Ini(const std::string& comp_dir, const std::string& score = "Y",
                              const std::string& extra = "") {
        return "[QVGPS]\r\nSCORE_A_COMP=" + score + "\r\nQV_COMP_DIRECTORY=" + comp_dir +
               "\r\nTIMEZONE=2\r\n" + extra;
    }
    void Write_Ini(const std::string& content) const { dir.Write("prog/qv.ini", content); }

    // The splash's button: the main window is made (its load runs) and shown.
    QV_Main& Start() {
        main = std::make_unique<QV_Main>(host.Context(), lstTask, Prog(), Cwd());
        main->show();
        return *main;
    }

    QAction* Action(const std::string& name) const { return main->findChild<QAction*>(To_Q(name)); }
    // A click on a menu entry (nothing happens when it is disabled).
    void Click(const std::string& name) const {
        QAction* a = Action(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    bool Enabled(const std::string& name) const {
        QAction* a = Action(name);
        return a && a->isEnabled();
    }
    template <class T = QWidget> T* Control(const std::string& window, const std::string& name) {
        QWidget* w = host.Window(window);
        return w ? w->findChild<T*>(To_Q(name)) : nullptr;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& a : prompter.Log)
            if (a.Kind == "message") texts.push_back(a.Text);
        return texts;
    }
    std::string Caption() const { return Shown_Text(main->windowTitle()); }
};

} // namespace qv::test
