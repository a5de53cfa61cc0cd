// Every window the main window's menus open, on a laptop's 1366x768 screen
// less its 40-pixel task bar (the area windows may use), with the demo
// competition loaded: each lies inside the screen where it
// opens (title bar included) and every control of it can be reached. The
// program is put together as main() does it; the operator cancels every
// question, so a window that asks for a file first opens with none.
#include "core/ui_shell_fixture.h"

#include "../bench/bench_prompter.h"

#include "app/program_windows.h"
#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <filesystem>
#include <set>

namespace qv::test {
namespace {

struct Whole_Program : Shell {
    // The operator who cancels every question.
    bench::Silent_Prompter operator_side{Answer::Cancel};
    std::unique_ptr<Program_Windows> windows;

    Whole_Program() {
        services.prompter = &operator_side;
        windows = std::make_unique<Program_Windows>(state, services, host);
        std::filesystem::copy(std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo",
                              dir.Path() / "comp", std::filesystem::copy_options::recursive);
        // Three Garmin ports, and every port a device that is not there:
        // no instrument window reaches a real serial port of this machine.
        std::string ini = Qv_Ini(Comp(), "Y",
                                 "[GARMIN]\r\nGARMIN_PORTS_USED=3\r\nGARMIN_COMPORT1=1\r\n"
                                 "GARMIN_COMPORT2=2\r\nGARMIN_COMPORT3=3\r\n[SERIAL]\r\n");
        for (int i = 1; i <= 9; ++i)
            ini +=
                "COM" + std::to_string(i) + "=" + dir.File("no-port-" + std::to_string(i)) + "\r\n";
        Write_Ini(ini);
        Start();
    }
};

// Every entry of the menu and its submenus that does something when
// clicked, in menu order.
void Entries(QMenu* menu, std::vector<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu())
            Entries(a->menu(), out);
        else
            out.push_back(a);
    }
}

std::set<QWidget*> Open_Windows() {
    std::set<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w)) open.insert(w);
    return open;
}

TEST(Laptop_Screen, EveryWindowTheMenusOpenFitsWhereItOpens) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableSize(), QSize(1366, 728));
    Whole_Program p;
    ASSERT_TRUE(p.state.Task_Loaded);
    Flush_Events();
    {
        SCOPED_TRACE("QV_Main");
        EXPECT_EQ(Unreachable_Controls(p.main.get()), std::vector<std::string>{});
    }
    // Exit ends the program; the About box is modal and has its own test.
    const std::set<std::string> not_clicked{"mnuExit", "mnuAbout"};
    std::vector<QAction*> entries;
    for (QAction* a : p.main->menuBar()->actions()) {
        if (a->menu())
            Entries(a->menu(), entries);
        else if (!a->isSeparator())
            entries.push_back(a);
    }
    int windows = 0;
    for (QAction* entry : entries) {
        const std::string name = From_Q(entry->objectName());
        if (not_clicked.count(name) || !entry->isEnabled()) continue;
        SCOPED_TRACE(name);
        const std::set<QWidget*> before = Open_Windows();
        entry->trigger();
        Flush_Events();
        for (QWidget* w : Open_Windows()) {
            if (before.count(w)) continue;
            ++windows;
            SCOPED_TRACE(From_Q(w->objectName()));
            EXPECT_EQ(Unreachable_Controls(w), std::vector<std::string>{});
        }
        p.host.Unload_All_Windows({});
        Flush_Events();
    }
    EXPECT_GT(windows, 40);
}

// An instrument's colour goes to its window and to the main window's
// background, never into the main window's menu bar.
TEST(Instrument_Colours, StayOutOfTheMainWindowsMenuBar) {
    Whole_Program p;
    QMenuBar* bar = p.main->menuBar();
    const QImage before = bar->grab().toImage();
    struct Case {
        const char* Entry;
        const char* Window;
        QColor Colour;
    } cases[] = {{"mnuMLR", "MLR", QColor(0xFF, 0xC0, 0xFF)},
                 {"mnuTopNav", "AircotecTN", QColor(0x80, 0xFF, 0x80)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Entry);
        p.Click(k.Entry);
        Flush_Events();
        QWidget* window = p.host.Window(k.Window);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->palette().color(QPalette::Window), k.Colour);
        EXPECT_EQ(p.main->palette().color(QPalette::Window), k.Colour);
        const QImage menu = bar->grab().toImage();
        EXPECT_TRUE(menu == before) << "the menu bar looks different";
        int coloured = 0;
        for (int y = 0; y < menu.height(); ++y)
            for (int x = 0; x < menu.width(); ++x)
                coloured += menu.pixelColor(x, y) == k.Colour;
        EXPECT_EQ(coloured, 0);
        p.host.Unload_All_Windows({});
        Flush_Events();
    }
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768 - 40);
}
