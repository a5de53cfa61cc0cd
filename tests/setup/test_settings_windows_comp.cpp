// The competition settings and program options windows, driven through
// their named controls, against qv.ini and the competition settings copy.
#include "settings_windows_support.h"

#include "core/files.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "setup/settings_rules.h"
#include "setup/ui/comp_setup.h"
#include "setup/ui/qv_options.h"
#include "support/qt_app.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

namespace qv::test {
namespace {

// Stands in for the RACE file writers and notes each call with the value the state held at that
// moment, so a test can check both the order of the calls and the id in force when they were made.
class Recording_Race_Files : public Race_Competition_Files {
  public:
    // Keeps a reference and copies nothing, so the state must outlive this object and later
    // changes to it show in later entries.
    explicit Recording_Race_Files(const Program_State& state) : state_(state) {}
    std::vector<std::string> Calls;
    void Create_Comp_XML() override { Calls.push_back("Create_Comp_XML " + state_.Comp_ID); }
    // The call is noted before the throw, so the list shows it was reached even though it fails.
    void Create_Turnpoints_XML() override {
        Calls.push_back("Create_Turnpoints_XML " + state_.Turnpoint_XMLID_File);
        throw std::runtime_error("no turnpoint id file"); // passed over by the save
    }
    // The save test expects a list without this entry, so a save that called it would fail there.
    void Create_Task_XML() override { Calls.push_back("Create_Task_XML"); }

  private:
    const Program_State& state_;
};

// Adds one settings window to the shared harness. The state sits in the base class and is
// therefore built before race_files binds to it. The destructor body runs before members and base
// are destroyed, so the window goes while the state, services and race files it was given still
// exist. The QPointer turns null if the window has already been deleted, which makes the delete
// harmless.
struct Comp_Harness : Settings_Windows_Harness {
    Recording_Race_Files race_files{state};
    QPointer<QWidget> window;
    ~Comp_Harness() { delete window.data(); }

    // Call this before opening a window, since the windows take their first values from qv.ini. It
    // makes comps/ but not comps/ABC, work/ or race/ABC.mdb; the tests below count on those being
    // absent.
    void Qv_Ini() {
        std::ifstream in(Test_Data("setup/settings_windows/qv_before.ini"), std::ios::binary);
        Write("qv/qv.ini", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        std::filesystem::create_directories(Path("comps"));
    }
    // Open one window per harness: a second call would overwrite the pointer, and the destructor
    // would delete just the later window.
    QWidget* Open_Comp_Setup() {
        window = new CompSetup(state, ts.services, Setup_Links{nullptr, &race_files});
        window->show();
        return window;
    }
    QWidget* Open_Options() {
        window = new QV_Options(state, ts.services);
        window->show();
        return window;
    }
};

struct CompSetup_Test : ::testing::Test, Comp_Harness {};

TEST_F(CompSetup_Test, OpeningReadsQvIniAndSavingKeepsTheDirectMode) {
    Qv_Ini();
    Open_Comp_Setup();
    // The box shows the id without its padding, while the state and the file names use six
    // characters, as in "ABC   .ini".
    EXPECT_EQ(Box_Text(window, "cmpname"), "ABC");
    EXPECT_EQ(Box_Text(window, "compdir"), Path("comps/ABC"));
    EXPECT_EQ(Box_Text(window, "tz"), "-03"); // a negative zone survives the box
    EXPECT_TRUE(Ticked(window, "UseRace"));
    EXPECT_TRUE(Ticked(window, "USERACEDB"));
    EXPECT_FALSE(Ticked(window, "USERACEXML"));
    EXPECT_TRUE(Ticked(window, "ar"));
    // RACE in use offers its menu from the opening on.
    ASSERT_EQ(ts.main_window.Menu.count("mnuRACE"), 1u);
    EXPECT_TRUE(ts.main_window.Menu.at("mnuRACE"));
    EXPECT_EQ(Control<QPushButton>(window, "SaveSettings")->text().toStdString(),
              " Saving to " + Path("qv/qv.ini") + " and " + Path("qv/inifiles/ABC   .ini"));
    // Filling the boxes changed nothing: the directory keeps its spelling.
    EXPECT_EQ(state.Comp_Directory, Path("comps/ABC"));
    // A click on UseRace would select "X", as the next test shows, so the "D" from qv.ini
    // surviving means that ticking the box while opening did not run that rule.
    EXPECT_EQ(state.Use_Race_XML_Or_DB, "D");
    EXPECT_EQ(state.Time_Zone, -3);

    // An empty file is enough to keep the save from reporting a missing RACE database, so no
    // message is expected below.
    Write("race/ABC.mdb", "");
    Click(window, "SaveSettings");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    Expect_Golden("qv/qv.ini", "qv_after_comp_setup.ini");
    Expect_Golden("qv/inifiles/ABC   .ini", "copy_after_comp_setup.ini");
    // The harness makes neither of these two folders, so finding them shows that the window did.
    EXPECT_TRUE(Is_Directory(Path("work")));
    EXPECT_TRUE(Is_Directory(Path("comps/ABC")));
    // The RACE files are written for the id being saved, whatever fails in them.
    EXPECT_EQ(race_files.Calls, (std::vector<std::string>{"Create_Comp_XML ABC   ",
                                                          "Create_Turnpoints_XML " +
                                                              Path("comps/ABC/ABC   _XMLID.csv")}));
    EXPECT_EQ(state.Turnpoint_File, Path("comps/ABC/ABC   .csv"));
    // The caption and the closed window come after a RACE file call that threw, so the failure did
    // not cut the save short.
    EXPECT_EQ(ts.main_window.Captions, std::vector<std::string>{" Using ABC   "});
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CompSetup_Test, BoxesActOnTheirVariablesAtOnce) {
    Qv_Ini();
    Open_Comp_Setup();
    // The slash and the colon are dropped, the remaining abc is put in capitals and padded with
    // blanks to six characters: "ABC   ".
    Type(window, "cmpname", "a/b:c"); // the id names files: no separators in it
    EXPECT_EQ(state.Comp_ID, "ABC   ");
    // A letter the settings files cannot hold is said and left out, never
    // written as "?".
    ts.prompter.Log.clear();
    Type_Letters(window, "cmpname", QString::fromUtf8("\xC5\xBDx1"));
    EXPECT_EQ(state.Comp_ID, "X1    ");
    // One message for the whole typing: the refused letter is reported once, and x and 1 add
    // nothing.
    ASSERT_EQ(ts.prompter.Texts().size(), 1u);
    EXPECT_NE(ts.prompter.Texts()[0].find("can not be written"), std::string::npos);
    // Capitals and padding go into the state only; the box keeps the letters as typed.
    EXPECT_EQ(Control<QLineEdit>(window, "cmpname")->text().toStdString(), "x1");
    Type(window, "cmpname", "xy1");
    EXPECT_EQ(state.Comp_ID, "XY1   ");
    EXPECT_EQ(Control<QPushButton>(window, "SaveSettings")->text().toStdString(),
              " Saving to " + Path("qv/qv.ini") + " and " + Path("qv/inifiles/XY1   .ini"));
    Type(window, "compdir", Path("comps/c1"));
    // A typed folder gains a closing slash in the state, whereas the one read at opening stayed
    // without it.
    EXPECT_EQ(state.Comp_Directory, Path("comps/c1") + "/");
    Type(window, "workdir", Path("w2"));
    EXPECT_EQ(state.Work_Directory, Path("w2") + "/");
    Type(window, "GPSerror", "0.01");
    EXPECT_DOUBLE_EQ(state.GPS_Error, 0.01);

    struct Zone {
        std::string typed, shown;
        int zone;
    };
    // The rows run in order on one window. The empty text follows -10, so its zone 0 is a real
    // change, and the box is refilled with "00"; "x" also counts as 0 but stays in the box.
    for (const Zone& z :
         std::vector<Zone>{{"5", "5", 5}, {"-10", "-10", -10}, {"", "00", 0}, {"x", "x", 0}}) {
        SCOPED_TRACE("tz <- " + z.typed);
        Type(window, "tz", z.typed);
        EXPECT_EQ(Box_Text(window, "tz"), z.shown);
        EXPECT_EQ(state.Time_Zone, z.zone);
    }

    // The RACE block: a tick selects the XML file, the options choose.
    Click(window, "UseRace");
    // The box was ticked from qv.ini, so this first click clears it, hiding the RACE path and
    // withdrawing the menu.
    EXPECT_EQ(state.Use_Race, "N");
    EXPECT_FALSE(Control<QWidget>(window, "RACEpath")->isVisible());
    EXPECT_FALSE(ts.main_window.Menu.at("mnuRACE"));
    Click(window, "UseRace");
    EXPECT_EQ(state.Use_Race, "Y");
    // The "D" loaded from qv.ini is not remembered across clearing and ticking again.
    EXPECT_EQ(state.Use_Race_XML_Or_DB, "X");
    EXPECT_TRUE(ts.main_window.Menu.at("mnuRACE"));
    // The name is typed while the XML file is still the choice, and must be in the state once the
    // database is chosen.
    Type(window, "RACEDBName", "OTHER.mdb");
    Click(window, "USERACEDB");
    EXPECT_EQ(state.Use_Race_XML_Or_DB, "D");
    EXPECT_EQ(state.Race_DB_Name, "OTHER.mdb");

    // A double click closes the window and writes nothing.
    const std::string before = dir.Read("qv/qv.ini");
    // The event is sent straight to the window, so no child control gets it first. sendEvent
    // returns after delivery, which lets the checks follow at once.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &twice);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dir.Read("qv/qv.ini"), before);
    // Closing this way does not roll back the edits: the typed id stays in the state.
    EXPECT_EQ(state.Comp_ID, "XY1   ");
}

TEST_F(CompSetup_Test, SaveCases) {
    // The expected messages are functions because they contain paths in the temporary folder,
    // which differs for each case's harness.
    struct Case {
        std::string name;
        std::function<void(Comp_Harness&)> edit;
        std::function<std::vector<std::string>(const Comp_Harness&)> messages;
        bool written; // qv.ini changed
        bool stays_open;
    };
    // The RACE database is missing in all the cases, yet the two refusals for an empty box expect
    // one message alone: they come before the database check. The folder cases list the database
    // first, then the folder, which fixes that order too.
    const std::vector<Case> cases = {
        {"an empty competition folder is refused",
         [](Comp_Harness& t) { Type(t.window, "compdir", ""); },
         [](const Comp_Harness&) { return std::vector<std::string>{Empty_Comp_Directory_Message}; },
         false, true},
        {"a missing RACE database is said, then everything is saved", [](Comp_Harness&) {},
         [](const Comp_Harness& t) {
             return std::vector<std::string>{" Can not find " + t.Path("race/ABC.mdb")};
         },
         true, false},
        {"a folder that cannot be made stops the save before any file is written",
         [](Comp_Harness& t) { t.dir.Write("qv/inifiles", "a file where the folder should be"); },
         [](const Comp_Harness& t) {
             return std::vector<std::string>{" Can not find " + t.Path("race/ABC.mdb"),
                                             " Can not create " + t.Path("qv/inifiles") + "/"};
         },
         false, true},
        {"a competition folder that cannot be made leaves qv.ini as it was",
         [](Comp_Harness& t) {
             // A file named "blocked" makes it impossible to create a folder beneath that path.
             t.dir.Write("blocked", "a file");
             Type(t.window, "compdir", t.Path("blocked/comp"));
         },
         [](const Comp_Harness& t) {
             return std::vector<std::string>{" Can not find " + t.Path("race/ABC.mdb"),
                                             " Can not create " + t.Path("blocked/comp") + "/"};
         },
         false, true},
        {"an empty competition id is refused",
         [](Comp_Harness& t) { Type(t.window, "cmpname", ""); },
         [](const Comp_Harness&) { return std::vector<std::string>{Empty_Comp_ID_Message}; }, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness of its own gives each case fresh files and a fresh state, so one save can not
        // influence the next.
        Comp_Harness t;
        t.Qv_Ini();
        t.Open_Comp_Setup();
        const std::string before = t.dir.Read("qv/qv.ini");
        c.edit(t);
        // Typing in the edit step may itself produce messages; clearing the log leaves those of
        // the save.
        t.ts.prompter.Log.clear();
        Click(t.window, "SaveSettings");
        EXPECT_EQ(t.Messages(), c.messages(t));
        EXPECT_EQ(t.dir.Read("qv/qv.ini") != before, c.written);
        EXPECT_EQ(t.window->isVisible(), c.stays_open);
    }
}

struct QV_Options_Test : ::testing::Test, Comp_Harness {};

TEST_F(QV_Options_Test, CtrlTabWalksThePagesRoundTheTabs) {
    Qv_Ini();
    Open_Options();
    // Gives the first page, 0 to 4, that is both visible and enabled, or -1 if there is none.
    auto visible_page = [&] {
        for (int i = 0; i < 5; ++i) {
            auto* page =
                Control<QWidget>(window, ("picOptions(" + std::to_string(i) + ")").c_str());
            if (page->isVisible() && page->isEnabled()) return i;
        }
        return -1;
    };
    EXPECT_EQ(visible_page(), 0);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        // The window sees the keys before the box that has them.
        Key(Control<QWidget>(window, "igcdir"), Qt::Key_Tab, Qt::ControlModifier);
        seen.push_back(visible_page());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
    // seen[0] is 1, so this also checks that the tab's index and the page's index agree.
    EXPECT_EQ(Control<QTabBar>(window, "tbsOptions")->tabText(seen[0]).toStdString(), "COMP");
}

// A loaded task whose TASK.ini says USE_RACE=N puts N back at its next
// load whatever qv.ini says: ticking "Use RACE" says so and offers to set
// the task's key too.
TEST_F(QV_Options_Test, TickingUseRaceOffersToSetItForTheLoadedTask) {
    Qv_Ini();
    Write("comps/ABC/TASK01/TASK.ini", "[COMP]\r\nUSE_RACE=N\r\nCOMP_ID=ABC\r\n");
    // The loaded task is set by hand, without running a load, and before the window opens.
    state.Task_Directory = Path("comps/ABC/TASK01");
    state.Task_Loaded = True_Flag;
    Open_Options();
    const std::string task_ini = Path("comps/ABC/TASK01/TASK.ini");
    const std::string offer = " The loaded task's " + task_ini +
                              " holds USE_RACE=N, and a task's settings win over these: the next "
                              "task load sets USE_RACE=N again.\r\n Set USE_RACE=Y in " +
                              task_ini + " as well?";
    auto tab = [&](int i) { Control<QTabBar>(window, "tbsOptions")->setCurrentIndex(i); };
    // The order matters: the No case leaves the file at N, so the second case still gets the
    // offer. Its Yes turns the file to Y, after which ticking would no longer ask.
    struct Case {
        const char* Box;
        int Page;
        Answer Operator;
        const char* Task_Value;
    } cases[] = {{"UseRace", 2, Answer::No, "N"}, {"Check1", 1, Answer::Yes, "Y"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Box);
        ts.prompter.Log.clear();
        state.Use_Race = "N";
        tab(k.Page);
        // Makes sure the next click is a tick. The log is not emptied in between, so a message
        // from clearing would break the single-message check below.
        if (Ticked(window, k.Box)) Click(window, k.Box);
        // The answer must be ready before the click, because the offer is made and answered inside
        // it.
        ts.prompter.Answer_Message(k.Operator);
        Click(window, k.Box);
        // The state becomes Y whichever answer is given; the answer decides only about the task's
        // file.
        EXPECT_EQ(state.Use_Race, "Y");
        EXPECT_EQ(Messages(), std::vector<std::string>{offer});
        EXPECT_EQ(Read_Ini_Value(task_ini, "COMP", "USE_RACE", ""), k.Task_Value);
    }
    // Once the task says Y as well, ticking asks nothing (clearing the box
    // differs from the task's Y and asks again).
    ts.prompter.Log.clear();
    ts.prompter.Answer_Message(Answer::No);
    Click(window, "Check1");
    Click(window, "Check1");
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(QV_Options_Test, SaveWritesTheSettingsAndStaysOpen) {
    Qv_Ini();
    Open_Options();
    // The caption names qv.ini alone, although the save also writes the copy under inifiles/.
    EXPECT_EQ(Control<QPushButton>(window, "SaveSettings")->text().toStdString(),
              "Saving to " + Path("qv/qv.ini"));
    EXPECT_TRUE(Ticked(window, "USERACEDB"));
    EXPECT_TRUE(Ticked(window, "ScoreaComp"));

    // Only the page of the chosen tab takes clicks.
    auto tab = [&](int i) { Control<QTabBar>(window, "tbsOptions")->setCurrentIndex(i); };
    Click(window, "ScoreaComp");
    EXPECT_EQ(state.Score_A_Comp, "N");
    // creaKML belongs to page 3 while page 0 is showing, so the click is ignored and the value
    // stays N. The same click counts after tab(3).
    Click(window, "creaKML");
    EXPECT_EQ(state.Create_KML, "N");

    // Export switches hold in memory only.
    tab(3);
    Click(window, "creaKML");
    Click(window, "startEG");
    EXPECT_EQ(state.Create_KML, "Y");
    EXPECT_EQ(state.Use_Earth_Google, "Y");
    tab(0);
    Click(window, "creaGPX");
    tab(4);
    Click(window, "startWW");
    EXPECT_TRUE(Control<QWidget>(window, "WWexe")->isEnabled());
    tab(0);
    Click(window, "creaGPX"); // clearing it clears World Wind too
    EXPECT_EQ(state.Create_GPX, "N");
    EXPECT_EQ(state.Start_WorldWind, "N");
    EXPECT_FALSE(Ticked(window, "startWW"));
    EXPECT_FALSE(Control<QWidget>(window, "WWexe")->isEnabled());

    // The COMP page's "Use RACE" applies the rule; the RACE page's box stays.
    tab(1);
    Click(window, "Check1");
    EXPECT_EQ(state.Use_Race, "N");
    EXPECT_TRUE(Ticked(window, "UseRace"));
    Click(window, "Check1");
    // Clearing and ticking leaves "X" where qv.ini had "D", and the saves below start from that.
    EXPECT_EQ(state.Use_Race_XML_Or_DB, "X");

    // The window makes no folder: without inifiles/ the copy is not written,
    // and the operator is told.
    Click(window, "SaveSettings");
    EXPECT_EQ(Messages(),
              std::vector<std::string>{" Can not write " + Path("qv/inifiles/ABC   .ini")});
    EXPECT_TRUE(window->isVisible());
    std::filesystem::create_directories(Path("qv/inifiles"));
    ts.prompter.Log.clear();
    Click(window, "SaveSettings");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_TRUE(window->isVisible());
    Expect_Golden("qv/qv.ini", "qv_after_options.ini");
    Expect_Golden("qv/inifiles/ABC   .ini", "copy_after_options.ini");
    // Saving unchanged settings again must give the same bytes, with no key added twice and no
    // spacing that grows.
    const std::string once = dir.Read("qv/qv.ini");
    Click(window, "SaveSettings");
    EXPECT_EQ(dir.Read("qv/qv.ini"), once);

    // A double click on the window does not close it.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &twice);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace qv::test

// Qt allows widgets only once a QApplication exists, so the tests are started through the Qt
// helper, whose result becomes the exit code.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
