// The setup windows on a laptop's 1366x768 screen, on the demo competition:
// each fits and every control can be reached.
#include "settings_windows_support.h"

#include "core/task_loader.h"
#include "core/ui/window_host.h"
#include "setup/ui/adda_tp.h"
#include "setup/ui/setup_windows.h"
#include "setup/ui/wizard_pages.h"
#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>

#include <filesystem>

namespace qv {
namespace {

// Windows are opened on real Qt widgets here: host is built from state and ts.services, and the
// constructor then puts it into ts.services, so code that asks the services for a window reaches
// the same host as the tests do.
struct Laptop_Screen : test::Settings_Windows_Test {
    Qt_Window_Host host{state, ts.services};
    Laptop_Screen() {
        ts.services.host = &host;
        const auto demo = std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo";
        // The tests work on a copy in the temporary folder, so what a window saves there can't
        // change the demo. The recursive option brings the subfolders along, TASK01 among them.
        std::filesystem::copy(demo, dir.Path() / "comp", std::filesystem::copy_options::recursive);
        dir.Write("qv/qv.ini", "[QVGPS]\r\nSCORE_A_COMP=Y\r\nQV_COMP_DIRECTORY=" + Path("comp") +
                                   "/\r\n[COMP]\r\nCOMP_ID=DEMOQV\r\nUSE_RACE=N\r\n");
        state.Comp_Directory = Path("comp") + "/";
        state.Comp_ID = "DEMOQV";
        state.Turnpoint_File = Path("comp/DEMOQV.csv");
        state.Turnpoint_XMLID_File = Path("comp/DEMOQV_XMLID.csv");
        state.Task_Directory = Path("comp/TASK01");
        Setup_Task(state, ts.services);
        // Drops whatever was logged while the task was loading, so the log starts empty for the
        // windows.
        ts.prompter.Log.clear();
        Register_Setup_Windows(host, Setup_Links{});
    }
    ~Laptop_Screen() override {
        host.Unload_All_Windows({});
        // Objects given to deleteLater go when their DeferredDelete event is delivered, and no
        // event loop runs after the test body. Sending the events here destroys them while host
        // and state still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Expect_Fits(QWidget* w) {
        // A failed ASSERT leaves just this function, so the callers' loops go on to the next
        // window.
        ASSERT_NE(w, nullptr);
        // Lets pending show and layout events run, so the controls have their final places when
        // they are measured.
        QApplication::processEvents();
        // Comparing with an empty list makes a failure print the controls concerned.
        EXPECT_EQ(test::Unreachable_Controls(w), std::vector<std::string>{});
    }
};

TEST_F(Laptop_Screen, EverySetupWindowFitsAndItsControlsCanBeReached) {
    // The results mean nothing on another screen size, so the test stops here unless it matches
    // the one passed in main.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    for (const char* name :
         {"Task_Create", "TaskSetup", "CompSetup", "QV_Options", "KMLSetup", "GPXSetup"}) {
        SCOPED_TRACE(name);
        Expect_Fits(host.Open_Window(name));
    }
    // The demo's task opens in each of them without a complaint.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The add-a-turnpoint window, where the task editor opens it.
    QWidget* editor = host.Open_Window("Task_Create");
    ASSERT_NE(editor, nullptr);
    auto* cmdatp = editor->findChild<QAbstractButton*>("cmdatp");
    ASSERT_NE(cmdatp, nullptr);
    cmdatp->click();
    QWidget* add = nullptr;
    // The click returns no window, so it is looked up by object name among the visible top-level
    // widgets. If there is none, add stays null and Expect_Fits fails on it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "AddaTP" && w->isVisible()) add = w;
    SCOPED_TRACE("AddaTP");
    Expect_Fits(add);
    // Reached even after a failure in Expect_Fits; deleting null does nothing.
    delete add;
}

TEST_F(Laptop_Screen, EveryWizardPageFitsAndItsControlsCanBeReached) {
    Wizard wizard(state, ts.services);
    for (const char* name :
         {"WizardMain", "WizardServer", "WizardServerCompDir", "WizardServerRace",
          "WizardCompSetup", "WizardClient", "WizardClientCompDir", "WizardClientRace",
          "WizardClientCompSetup", "WizardGarminSetup"}) {
        SCOPED_TRACE(name);
        Expect_Fits(wizard.Show(name));
    }
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768);
}
