// The splash, the About box, the window host's placeholders, Help and the
// exit, driven through the windows' named controls; and a screenshot of
// the main window on the demo competition for review.
#include "ui_shell_fixture.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/track_file.h"
#include "core/ui/about.h"
#include "core/ui/splash.h"
#include "support/qt_app.h"

#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace qv::test {
namespace {

// Drives the user interface by sending key and mouse events to widgets found by object name, or by
// triggering menu actions, and then checks visibility, logged messages and recorded launches. The
// splash tests build a bare Splash through this struct, which counts its two outcomes: the
// callback handed to it and the Program_Ends signal. Tests of the other windows use a Shell, where
// a menu click runs through the main window to the window host. Files a test depends on are
// written before Start. Closed windows are deleted by a posted event, so tests flush events before
// asking whether one has gone.
struct Splash_Run {
    int main_shown = 0;
    int program_ends = 0;
    // Declared after the counters so that it is destroyed before them, because its callback writes
    // to them through this.
    Splash splash{[this] { ++main_shown; }};
    Splash_Run() {
        QObject::connect(&splash, &Splash::Program_Ends, [this] { ++program_ends; });
        splash.show();
    }
};

TEST(Splash, ShowsItsTexts) {
    Splash_Run run;
    auto* here = run.splash.findChild<QPushButton*>("Here");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->text(), "Never tested enough - Use at own risk, Click here");
    EXPECT_EQ(here->toolTip(), "Click here with Mouse Button 1 to start the program");
    EXPECT_EQ(run.splash.findChild<QLabel*>("lblVersion")->text(), "Version 0.1.0");
    EXPECT_EQ(run.splash.findChild<QLabel*>("lblProductName")->text(), "QV");
    // No control box (no title bar to put one on), no task bar entry.
    const Qt::WindowFlags flags = run.splash.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    // The window type is a value under the mask, not a single flag: Tool is 0xb and contains the
    // bits of Window (0x1) and Dialog (0x3), so testFlag could not tell them apart.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
}

TEST(Splash, ACharacterKeyOrAFrameClickEndsTheProgram) {
    struct Case {
        const char* name;
        std::function<void(Splash&)> act;
    };
    const Case cases[] = {
        {"letter on the button",
         [](Splash& s) { Press_Key(s.findChild<QPushButton*>("Here"), Qt::Key_A, "a"); }},
        {"Enter on the splash", [](Splash& s) { Press_Key(&s, Qt::Key_Return, "\r"); }},
        {"Esc", [](Splash& s) { Press_Key(&s, Qt::Key_Escape, "\x1b"); }},
        {"click on the frame",
         [](Splash& s) { Mouse(s.findChild<QFrame*>("Frame1"), QEvent::MouseButtonPress); }},
    };
    for (const auto& c : cases) {
        // A fresh splash for each case, because the one before is already hidden and its counts
        // must start from 0.
        Splash_Run run;
        c.act(run.splash);
        EXPECT_FALSE(run.splash.isVisible()) << c.name;
        EXPECT_EQ(run.program_ends, 1) << c.name;
        EXPECT_EQ(run.main_shown, 0) << c.name;
    }
    // A key that gives no character leaves the splash up.
    Splash_Run run;
    // No text is passed, so the event carries an empty string, where the cases above carry "a",
    // "\r" or "\x1b".
    Press_Key(&run.splash, Qt::Key_F1);
    EXPECT_TRUE(run.splash.isVisible());
    EXPECT_EQ(run.program_ends, 0);
}

TEST(Splash, ItsButtonShowsTheMainWindow) {
    Splash_Run run;
    run.splash.findChild<QPushButton*>("Here")->click();
    EXPECT_EQ(run.main_shown, 1);
    EXPECT_FALSE(run.splash.isVisible());
    // Starting hides the splash just as ending does, so this count is what tells the two apart.
    EXPECT_EQ(run.program_ends, 0);
}

TEST(About, ClosesOnEnterEscAndADoubleClick) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
    };
    const Case cases[] = {
        {"Enter", [](QWidget* w) { Press_Key(w, Qt::Key_Return, "\r"); }},
        {"Esc", [](QWidget* w) { Press_Key(w, Qt::Key_Escape, "\x1b"); }},
        {"double-click", [](QWidget* w) { Mouse(w, QEvent::MouseButtonDblClick); }},
        {"OK", [](QWidget* w) { w->findChild<QPushButton*>("cmdOK")->click(); }},
    };
    // One shell serves every case, so each pass also shows that the box opens again after being
    // closed another way.
    Shell s;
    s.Start();
    for (const auto& c : cases) {
        s.Click("mnuAbout");
        QWidget* about = s.host.Window("About");
        ASSERT_NE(about, nullptr) << c.name;
        EXPECT_TRUE(about->isVisible()) << c.name;
        EXPECT_TRUE(about->isModal()) << c.name;
        // It belongs to the main window, so it has no task-bar entry.
        ASSERT_NE(about->windowHandle(), nullptr);
        // The transient parent belongs to the native window, and a widget has that handle only
        // once it has been created, here by being shown.
        EXPECT_EQ(about->windowHandle()->transientParent(), s.main->windowHandle());
        EXPECT_EQ(From_Q(about->windowTitle()), "About QV");
        EXPECT_EQ(From_Q(about->findChild<QLabel*>("lblVersion")->text()), "Version 0.1.0");
        c.act(about);
        Flush_Events();
        // Looked up again because the flush may have deleted the widget, which would leave the old
        // pointer dangling. A box that is deleted and one that is only hidden both count as
        // closed.
        about = s.host.Window("About");
        EXPECT_TRUE(about == nullptr || !about->isVisible()) << c.name;
    }
}

TEST(About, SystemInfoIsUnavailableHere) {
    Shell s;
    s.Start();
    // Drops whatever the start logged, so that the exact comparison below sees only this test's
    // messages.
    s.prompter.Log.clear();
    s.Click("mnuAbout");
    s.Control<QPushButton>("About", "cmdSysInfo")->click();
    EXPECT_EQ(s.Messages(),
              std::vector<std::string>{"System Information Is Unavailable At This Time"});
    EXPECT_TRUE(s.launcher.Calls.empty());
    EXPECT_TRUE(s.host.Window("About")->isVisible());
}

TEST(WindowHost, LaterWindowsArePlaceholdersUntilRegistered) {
    Shell s;
    s.Start();
    s.Click("mnuTopNav");
    QWidget* aircotec = s.host.Window("AircotecTN");
    ASSERT_NE(aircotec, nullptr);
    EXPECT_TRUE(aircotec->property("placeholder").toBool());
    EXPECT_EQ(From_Q(aircotec->windowTitle()), "AircotecTN");
    EXPECT_EQ(s.state.Instrument_Colour, 0x80FF80);
    s.Click("mnuTopNav"); // the same window again
    EXPECT_EQ(s.host.Window("AircotecTN"), aircotec);

    // Closed, it is made afresh; registered, the real window opens.
    aircotec->close();
    // Closing leaves the deletion to a posted event; the host reports no window under this name
    // once that has run.
    Flush_Events();
    EXPECT_EQ(s.host.Window("AircotecTN"), nullptr);
    int made = 0;
    s.host.Register_Window("AircotecTN", [&made](Window_Context&, int) {
        ++made;
        return new QWidget;
    });
    s.Click("mnuTopNav");
    ASSERT_NE(s.host.Window("AircotecTN"), nullptr);
    EXPECT_FALSE(s.host.Window("AircotecTN")->property("placeholder").toBool());
    EXPECT_EQ(made, 1);

    // A window that cannot open says so, and PilotData says its own text.
    s.host.Register_Window("HTMLForm", [](Window_Context&, int) -> QWidget* {
        // The exception has to be turned into a message on the way to the operator; if it escaped
        // the click, the test would fail.
        throw std::runtime_error("no web pages");
    });
    // Click does nothing on a disabled entry, so the state is set as if a competition were loaded
    // before the entry is tried.
    s.state.Comp_Loaded = True_Flag;
    s.prompter.Log.clear();
    s.Click("mnuHTML");
    EXPECT_EQ(s.Messages(), std::vector<std::string>{" Can not open HTMLForm"});
}

// A window whose load step is its work is made afresh when it is shown for
// new work, but not in the middle of a run of its own: that run's pilot
// must not change under it.
TEST(WindowHost, AWindowForNewWorkIsMadeAfreshUnlessItIsBusy) {
    Shell s;
    s.Start();
    int made = 0;
    s.host.Register_Window("Worker", [&made](Window_Context&, int) {
        ++made;
        return new QWidget;
    });
    s.host.Takes_New_Work("Worker");
    s.host.Show_Window("Worker");
    // A QPointer turns null when its widget is deleted, so the test can see the deletion without
    // touching freed memory.
    QPointer<QWidget> first = s.host.Window("Worker");
    ASSERT_NE(first, nullptr);
    first->setProperty(Busy_Property, true);
    s.host.Show_Window("Worker");
    EXPECT_EQ(s.host.Window("Worker"), first.data());
    EXPECT_EQ(made, 1);
    first->setProperty(Busy_Property, false);
    s.host.Show_Window("Worker");
    Flush_Events();
    // Three calls to Show_Window give two windows: the first makes one, the second keeps it
    // because it is busy, the third replaces it.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(s.host.Window("Worker"), nullptr);
}

TEST(Help, OpensTheHelpFileBesideTheProgram) {
    Shell s;
    // The doc folder lies next to prog, the program's folder, and not inside it.
    s.dir.Write("doc/qv.chm", "help");
    s.Start();
    s.prompter.Log.clear();
    s.Click("HelpDoc");
    ASSERT_EQ(s.launcher.Calls.size(), 1u);
    EXPECT_EQ(s.launcher.Calls[0].Program, "<open>");
    EXPECT_EQ(s.launcher.Calls[0].Arguments, std::vector<std::string>{s.dir.File("doc/qv.chm")});
    EXPECT_TRUE(s.Messages().empty());
    EXPECT_EQ(s.Action("HelpDoc")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST(Help, WithoutTheHelpFileSaysItIsNotThere) {
    Shell s;
    s.Start();
    s.prompter.Log.clear();
    s.Click("HelpDoc");
    EXPECT_TRUE(s.launcher.Calls.empty());
    EXPECT_EQ(s.Messages(), std::vector<std::string>{" The help file " + s.dir.File("doc/qv.chm") +
                                                     " is not there, or no help viewer could "
                                                     "show it "});
}

// A window that notes when it is closed.
class Noting_Window : public QWidget {
  public:
    Noting_Window(std::vector<std::string>& closed, std::string name)
        : closed_(closed), name_(std::move(name)) {}

  protected:
    // The name is noted before the base class handles the event, so the list holds the order in
    // which closing began.
    void closeEvent(QCloseEvent* e) override {
        closed_.push_back(name_);
        QWidget::closeEvent(e);
    }

  private:
    std::vector<std::string>& closed_;
    std::string name_;
};

TEST(Exit, UnloadsTheWindowsInOrderAndEndsTheProgram) {
    Shell s;
    std::vector<std::string> closed;
    // The names are string literals, so the pointers captured by the factories stay valid after
    // the loop.
    for (const char* name : {"Cylinder", "MLR", "Task_Info", "GARMIN", "WizardMain"}) {
        s.host.Register_Window(
            name, [&closed, name](Window_Context&, int) { return new Noting_Window(closed, name); },
            std::string(name) == "GARMIN" ? Instances::New_Per_Argument : Instances::Shared);
    }
    // Must come before Start, when the main window loads its settings.
    s.Write_Ini(Shell::Qv_Ini(s.Cwd(), "N", "[GARMIN]\r\nGARMIN_PORTS_USED=1\r\n"));
    s.Start();
    int ends = 0;
    QObject::connect(s.main.get(), &QV_Main::Program_Ends, [&ends] { ++ends; });
    s.Click("mnuWizard");
    s.Click("mnuMLR");
    s.Click("mnuGarmin08(0)");
    s.host.Show_Window("Task_Info");
    s.host.Show_Window("Cylinder");
    s.Click("mnuGarmin08(0)");

    s.Click("mnuExit");
    // The windows were opened as WizardMain, MLR, GARMIN, Task_Info, Cylinder, GARMIN, so the
    // expected order is neither that nor its reverse: the exit has an order of its own. GARMIN
    // appears twice because each of its two clicks made a window, while a shared window closes
    // once.
    EXPECT_EQ(closed, (std::vector<std::string>{"Task_Info", "Cylinder", "GARMIN", "GARMIN", "MLR",
                                                "WizardMain"}));
    EXPECT_FALSE(s.main->isVisible());
    EXPECT_EQ(ends, 1);
}

// The demo competition's turnpoint file is in the waypoint file layout the
// program writes itself: texts at their full length, CR LF.
TEST(Demo, TurnpointFileIsInTheWaypointLayout) {
    const auto path = std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo" / "DEMOQV.csv";
    const auto content = Read_File(path.string());
    ASSERT_TRUE(content);
    const auto lines = Split_Lines(*content);
    ASSERT_FALSE(lines.empty());
    std::string again;
    for (const auto& line : lines) {
        const auto wp = Parse_Waypoint_Line(line);
        ASSERT_TRUE(wp) << line;
        // Nothing is put between the lines here, so the formatter must supply each CR LF itself. A
        // shortened text or a bare LF in the file would make the comparison below fail.
        again += Format_Waypoint_Line(*wp);
    }
    EXPECT_EQ(again, *content);
}

// Not a check: the main window on the demo competition, saved as a PNG in
// the build folder for review.
TEST(Screenshot, MainWindowOnTheDemoCompetition) {
    Shell s;
    // The program works on a copy, so whatever it writes does not reach the demo folder.
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo",
                          s.dir.Path() / "comp", std::filesystem::copy_options::recursive);
    s.Write_Ini(
        Shell::Qv_Ini(s.Comp(), "Y", "[GARMIN]\r\nGARMIN_PORTS_USED=1\r\nGARMIN_COMPORT1=1\r\n"));
    s.Start();
    // The test never opens Task_Info itself and relies on the start having done so, hence the stop
    // here when no task was loaded.
    ASSERT_TRUE(s.state.Task_Loaded);
    EXPECT_TRUE(s.Messages().empty());
    const auto dir = std::filesystem::path(
                         QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) /
                     "screenshots";
    // Saving an image does not create folders, and this call accepts one that already exists.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(s.main->grab().save(QString::fromStdString((dir / "qv_main.png").string())));
    EXPECT_TRUE(s.host.Window("Task_Info")
                    ->grab()
                    .save(QString::fromStdString((dir / "task_info.png").string())));
}

} // namespace
} // namespace qv::test

// Widgets need a QApplication before they are built, so the tests start through this helper and
// not through the stock gtest main.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
