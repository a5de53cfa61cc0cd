// The daily task settings window, driven through its named controls.
#include "settings_windows_support.h"

#include "core/paths.h"
#include "setup/settings_rules.h"
#include "setup/ui/task_setup.h"
#include "support/qt_app.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace qv::test {
namespace {

// Opens the daily task settings window over a program state filled in by hand and a fake RACE
// database, then works it through its controls and checks the boxes, the variables, the messages
// and the TASK.ini written. State and database must be set before Open, because the opening fills
// the boxes and the list of RACE tasks from them. Answers to questions are queued before the click
// that raises them, and the prompter's log tells afterwards what was asked. Tests share the
// harness as their fixture, while the save cases build one each.
struct Task_Harness : Settings_Windows_Harness {
    Fake_Race_Database race;
    QPointer<TaskSetup> window;

    // Runs before race and the base's state go, so the window is never left pointing at destroyed
    // members.
    ~Task_Harness() { delete window.data(); }

    // A loaded task 3 of the competition in comp/, its TASK.ini the fixture.
    void Load_Task_3() {
        dir.Write("comp/TASK03/TASK.ini", Fixture());
        std::filesystem::create_directories(Path("comp/TASK03/PILOTDATA"));
        // The competition folder ends in a slash and the task folder does not; the tests keep the
        // two forms apart.
        state.Comp_Directory = Path("comp") + "/";
        state.Task_Directory = Path("comp/TASK03");
        state.Task_Number = 3;
        state.Task_Loaded = True_Flag;
    }
    static std::string Fixture() {
        // Binary, because a text read on Windows would turn CR LF into LF and the comparison with
        // the saved bytes would fail.
        std::ifstream in(Test_Data("setup/settings_windows/task03_before.ini"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    TaskSetup* Open(Race_Database* database = nullptr) {
        // The database is only lent: race belongs to the harness. Null stands for having no
        // database at all, which is a case of its own below.
        window = new TaskSetup(state, ts.services, database);
        window->show();
        return window;
    }
};

struct TaskSetup_Test : ::testing::Test, Task_Harness {};

TEST_F(TaskSetup_Test, OpeningShowsTheTaskValuesAndChangesNone) {
    Load_Task_3();
    // Differs from the 0 that the task holds, so a copy made while opening would show up in the
    // check further down.
    state.Saved_Max_Non_Move = 180;
    race.Tasks = std::vector<Race_Task>{{7, "TASK07"}};
    Open(&race);

    // Shown in the boxes' formats...
    EXPECT_EQ(Box_Text(window, "minspeed"), "06");
    EXPECT_EQ(Box_Text(window, "maxspeed"), "080");
    EXPECT_EQ(Box_Text(window, "mingoalspeed"), "030");
    EXPECT_EQ(Box_Text(window, "sink"), "0.3");
    EXPECT_EQ(Box_Text(window, "ceilng"), "3500");
    EXPECT_EQ(Box_Text(window, "scanrange"), "2.5");
    EXPECT_EQ(Box_Text(window, "LB_MAX_NON_MOVE"), "0");
    EXPECT_EQ(Box_Text(window, "Takeoffarea"), "0.4");
    EXPECT_EQ(Box_Text(window, "racetaskid"), "7");
    EXPECT_EQ(Box_Text(window, "RACETask"), "TASK07");
    EXPECT_TRUE(Ticked(window, "cft")); // neither Y nor N shows ticked
    EXPECT_FALSE(Ticked(window, "stsc"));
    EXPECT_TRUE(Control<QGroupBox>(window, "RaceFrame")->isVisible());
    // The second stationary box carries the name the scorers look for.
    auto* sink_label = Control<QLabel>(window, "lblsink");
    ASSERT_NE(sink_label, nullptr);
    EXPECT_EQ(sink_label->text().toStdString(), "Min height difference");
    // The buddy ties the caption to this very box, which the text alone would not prove.
    EXPECT_EQ(sink_label->buddy(), Control<QLineEdit>(window, "sink"));
    EXPECT_TRUE(sink_label->isVisible());
    // The save button names the file the save writes, as it is spelt.
    EXPECT_EQ(Control<QPushButton>(window, "savesettings")->text().toStdString(),
              "Save these Settings into \n\r" + Path("comp/TASK03/TASK.ini"));

    // ...while the values stay as read: no rounding, no zeroed saved
    // stationary seconds, no flag replaced.
    EXPECT_DOUBLE_EQ(state.Min_Speed, 5.6);
    EXPECT_DOUBLE_EQ(state.Max_Speed, 80.4);
    EXPECT_DOUBLE_EQ(state.Min_Height_Diff, 0.25);
    EXPECT_EQ(state.Max_Non_Move, 0);
    EXPECT_EQ(state.Saved_Max_Non_Move, 180);
    EXPECT_EQ(state.Check_For_Takeoff, "X");
    EXPECT_EQ(state.Race_XML_Task_ID, 7);
    EXPECT_EQ(state.Min_Speed_Color, 16711680);

    // Saving at once writes the values as they were read.
    ts.prompter.Answer_Message(Answer::Yes);
    Click(window, "savesettings");
    EXPECT_EQ(Messages(), (std::vector<std::string>{Path("comp/TASK03/TASK.ini") +
                                                    " \n\r already exists. Overwrite ?"}));
    Expect_Golden("comp/TASK03/TASK.ini", "task03_saved_unchanged.ini");
    EXPECT_FALSE(window->isVisible());
    // Load_Task_3 creates this folder but leaves the variable alone, so the value comes from the
    // window.
    EXPECT_EQ(state.Pilotdata_Directory, Path("comp/TASK03/PILOTDATA"));
}

// Each box's rule: what the box shows, the variable and the message once
// editing of the box ends.
TEST_F(TaskSetup_Test, BoxRulesRunWhenEditingEnds) {
    struct Case {
        const char* box;
        std::string typed;
        std::string shown;
        // Reads the variable behind the box as a double, so that whole and fractional settings fit
        // one table.
        std::function<double(const Program_State&)> value;
        double expected;
        std::string message;
    };
    auto scan = [](const Program_State& s) { return s.Scan_Range; };
    // Also checks on each row that the stationary time and its saved copy move together, unlike on
    // opening, where they may differ.
    auto stationary = [](const Program_State& s) {
        EXPECT_EQ(s.Max_Non_Move, s.Saved_Max_Non_Move);
        return double(s.Max_Non_Move);
    };
    auto zoom = [](const Program_State& s) { return s.Zoom_Factor; };
    // The rows run in order in one window, so each starts from what the last one left. A refused
    // text may or may not be replaced in the box: "0" for scanrange turns into 3 in box and
    // variable, while "0" for zoomval stays in the box and the variable becomes 1.2. The ceiling
    // is kept whole, so 2500.5 stays on show over a value of 2500. An empty Takeoffarea leaves the
    // radius at the 0.1 it had, without a message.
    const std::vector<Case> cases = {
        {"scanrange", "0.5", "0.5", scan, 0.5, ""},
        {"scanrange", "0", "3", scan, 3, Scan_Range_Message},
        {"scanrange", "-1", "3", scan, 3, Scan_Range_Message},
        {"scanrange", "far", "3", scan, 3, Scan_Range_Message},
        {"LB_MAX_NON_MOVE", "0", "0", stationary, 0, ""},
        {"LB_MAX_NON_MOVE", "-5", "-5", stationary, -5, ""},
        {"LB_MAX_NON_MOVE", "", "180", stationary, 180, Max_Non_Move_Message},
        {"LB_MAX_NON_MOVE", "40000", "180", stationary, 180, Max_Non_Move_Message},
        {"zoomval", "0.8", "0.8", zoom, 0.8, ""},
        {"zoomval", "0", "0", zoom, 1.2, Zoom_Message},
        {"racetaskid", "", "0", [](const Program_State& s) { return double(s.Race_XML_Task_ID); },
         0, ""},
        {"racetaskid", "105", "105",
         [](const Program_State& s) { return double(s.Race_XML_Task_ID); }, 105, ""},
        {"ceilng", "2500.5", "2500.5",
         [](const Program_State& s) { return double(s.Ceiling_Altitude); }, 2500, ""},
        {"minspeed", "7.5", "7.5", [](const Program_State& s) { return s.Min_Speed; }, 7.5, ""},
        {"GPSerror", "0.01", "0.01", [](const Program_State& s) { return s.GPS_Error; }, 0.01, ""},
        // A text that is no number keeps the last value.
        {"Takeoffarea", "", "", [](const Program_State& s) { return s.Takeoff_Point.Radius; }, 0.1,
         ""},
    };
    // Must be set before Open: the opening decides by it whether the RACE frame is shown and the
    // database read.
    state.Use_Race = "Y";
    race.Tasks = std::vector<Race_Task>{{1, "T1"}};
    Open(&race);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " <- \"" + c.typed + "\"");
        // Cleared for each row, or the messages of the opening and of earlier rows would be
        // counted again.
        ts.prompter.Log.clear();
        // Typing here includes leaving the box, which is when its rule runs.
        Type(window, c.box, c.typed);
        EXPECT_EQ(Box_Text(window, c.box), c.shown);
        EXPECT_DOUBLE_EQ(c.value(state), c.expected);
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.message});
    }
}

TEST_F(TaskSetup_Test, CheckBoxesAndColoursSetTheirVariables) {
    Open();
    // Taken in order: the first press gets the colour, the second gets nothing, which stands for a
    // cancelled dialog.
    ts.prompter.Answer_Colour(0x00FF00).Answer_Colour(std::nullopt);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Control<QWidget>(window, "minspc"), &press);
    EXPECT_EQ(state.Min_Speed_Color, 0x00FF00);
    // The dialog starts on the last choice; cancelling changes nothing.
    QCoreApplication::sendEvent(Control<QWidget>(window, "maxspc"), &press);
    // Stops the test here if a dialog is missing, as back() on an empty log is undefined.
    ASSERT_EQ(ts.prompter.Log.size(), 2u);
    // The log holds the dialog's starting colour as decimal text, 65280. It is the colour just
    // picked for the minimum speed, not the 255 that Max_Speed_Color holds.
    EXPECT_EQ(ts.prompter.Log.back().Text, std::to_string(0x00FF00));

    Click(window, "speed"); // Use_Speed was "Y": now off, and the limits with it
    EXPECT_EQ(state.Use_Speed, "N");
    EXPECT_FALSE(Control<QGroupBox>(window, "SpeedLimits")->isEnabled());
    Click(window, "stsc");
    EXPECT_EQ(state.Show_Timestamp, "Y");
    Click(window, "cft"); // shown ticked: the click clears it
    EXPECT_EQ(state.Check_For_Takeoff, "N");
    EXPECT_EQ(state.Max_Speed_Color, 255);
}

TEST_F(TaskSetup_Test, RaceTaskIsPickedByItsKeyAndName) {
    Load_Task_3();
    // Keys that differ from the row numbers: row 1 has key 120, so a pick that used the row would
    // store 1 and fail.
    race.Tasks = std::vector<Race_Task>{{3, "TASK03"}, {120, "Day Twelve"}};
    Open(&race);
    auto* list = Control<QListWidget>(window, "List1");
    // item() gives null past the end, so the count must hold before the rows are read.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), "TASK03       3");
    EXPECT_EQ(list->item(1)->text().toStdString(), "Day Twelve       120");
    // One entry: the opening reads the database once, at the folder and name joined.
    EXPECT_EQ(race.Opened, (std::vector<std::string>{Join(state.Race_Path, state.Race_DB_Name)}));

    // Selecting the row is the whole pick; no button is pressed before the boxes and variables
    // change.
    list->setCurrentRow(1);
    EXPECT_EQ(Box_Text(window, "racetaskid"), "120");
    EXPECT_EQ(Box_Text(window, "RACETask"), "Day Twelve");
    EXPECT_EQ(state.Race_XML_Task_ID, 120);
    EXPECT_EQ(state.Race_Task_Name, "Day Twelve");

    ts.prompter.Answer_Message(Answer::Yes);
    Click(window, "savesettings");
    Expect_Golden("comp/TASK03/TASK.ini", "task03_saved_race_task.ini");
}

TEST_F(TaskSetup_Test, RaceTasksThatCannotBeReadAreSaidSo) {
    state.Use_Race = "Y";
    // Having no database and having one that cannot be read must look the same to the user.
    for (bool with_database : {false, true}) {
        SCOPED_TRACE(with_database ? "unreadable database" : "no database");
        ts.prompter.Log.clear();
        // No list means that reading failed. An empty list means that it worked and found no task,
        // which gets another message below.
        race.Tasks = std::nullopt;
        Open(with_database ? &race : nullptr);
        const std::string path = Join(state.Race_Path, state.Race_DB_Name);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"problem with opening RACE database \r\n" +
                                                        path + "\r\n" + path}));
        auto* list = Control<QListWidget>(window, "List1");
        // The message is split into lines: the problem in row 0, and the path with a space before
        // it in row 2.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text().toStdString(), "problem with opening RACE database ");
        EXPECT_EQ(list->item(2)->text().toStdString(), " " + path);
        list->setCurrentRow(1); // a line of the failure picks nothing
        EXPECT_EQ(state.Race_XML_Task_ID, 0);
        // Open does not delete the last window, so each round removes its own.
        delete window.data();
    }
    // The file opened, but holds no task, or no task table: the cause, not
    // a problem with opening.
    struct Case {
        // Set together with Failure, as the reason depends on both: an empty list without a
        // failure and no list with No_Row give the same text.
        std::optional<std::vector<Race_Task>> Tasks;
        Race_Failure Failure;
        std::string Reason;
    } cases[] = {
        {std::vector<Race_Task>{}, Race_Failure::None,
         "its table tblTask holds no task: define the task in RACE first"},
        {std::nullopt, Race_Failure::No_Row,
         "its table tblTask holds no task: define the task in RACE first"},
        {std::nullopt, Race_Failure::Missing_Table, "it has no table tblTask"},
    };
    const std::string path = Join(state.Race_Path, state.Race_DB_Name);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Reason);
        ts.prompter.Log.clear();
        race.Tasks = k.Tasks;
        race.Failure = k.Failure;
        Open(&race);
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"RACE database " + path + " opened, but " + k.Reason});
        auto* list = Control<QListWidget>(window, "List1");
        // Two rows here instead of three: the reason without the path, then the path.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text().toStdString(), "RACE database opened, but " + k.Reason);
        EXPECT_EQ(list->item(1)->text().toStdString(), " " + path);
        delete window.data();
    }
    // Without RACE the frame is hidden and the database is not opened.
    state.Use_Race = "N";
    // The rounds above have recorded their openings, so the list is emptied before checking that
    // nothing is added.
    race.Opened.clear();
    Open(&race);
    EXPECT_FALSE(Control<QGroupBox>(window, "RaceFrame")->isVisible());
    EXPECT_TRUE(race.Opened.empty());
}

TEST_F(TaskSetup_Test, SaveCases) {
    struct Case {
        std::string name;
        // Prepares state and files before the window opens.
        std::function<void(Task_Harness&)> before;
        // One for each message that needs a reply, in the order they appear.
        std::vector<Answer> answers;
        // A function, because the texts contain the path of a harness that does not exist yet when
        // the table is built.
        std::function<std::vector<std::string>(const Task_Harness&)> messages;
        bool stays_open;
        std::string file;   // the TASK.ini written or kept
        std::string golden; // empty: the file must be absent; "=": unchanged fixture
    };
    const std::vector<Case> cases = {
        {"task 0 writes into the competition folder",
         [](Task_Harness& t) {
             // The task number is left as it starts and no task is loaded, so the file goes
             // directly into comp/. It is new there, so no overwrite question comes.
             t.state.Comp_Directory = t.Path("comp") + "/";
             std::filesystem::create_directories(t.Path("comp"));
         },
         {},
         [](const Task_Harness&) { return std::vector<std::string>{}; },
         false,
         "comp/TASK.ini",
         "task00_new.ini"},
        {"No to the overwrite question keeps the file",
         [](Task_Harness& t) { t.Load_Task_3(); },
         {Answer::No},
         [](const Task_Harness& t) {
             return std::vector<std::string>{t.Path("comp/TASK03/TASK.ini") +
                                             " \n\r already exists. Overwrite ?"};
         },
         true,
         "comp/TASK03/TASK.ini",
         "="},
        {"direct RACE mode warns, saves and stays open",
         [](Task_Harness& t) {
             t.Load_Task_3();
             // Replaces the fixture that Load_Task_3 has just written, so the order of the two
             // matters. The id of 0 brings the second warning.
             t.Write("comp/TASK03/TASK.ini", "[RACE]\r\nRACE_XML_TASK_ID=0\r\n");
             // No such folder is made, so the database cannot be found and the first warning
             // appears.
             t.state.Race_Path = t.Path("race");
             t.state.Race_DB_Name = "GAP.mdb";
             t.state.Use_Race = "Y";
             t.state.Use_Race_XML_Or_DB = "D";
         },
         {Answer::OK, Answer::OK, Answer::Yes},
         [](const Task_Harness& t) {
             // The two warnings come before the overwrite question and do not stop the save: after
             // OK, OK and Yes the file is written, but the window stays.
             return std::vector<std::string>{" Can not find " + t.Path("race/GAP.mdb"),
                                             " RACE TASK ID should be greater than 0 ",
                                             t.Path("comp/TASK03/TASK.ini") +
                                                 " \n\r already exists. Overwrite ?"};
         },
         true,
         "comp/TASK03/TASK.ini",
         "task03_direct_mode.ini"},
        {"a task folder that is not there is said so",
         [](Task_Harness& t) {
             t.state.Comp_Directory = t.Path("comp") + "/";
             // With a number but no task folder in the state, the path is made from the number: 4
             // gives comp/task04. The save does not create that folder.
             t.state.Task_Number = 4;
         },
         {},
         [](const Task_Harness& t) {
             return std::vector<std::string>{" Can not write " + t.Path("comp/task04/TASK.ini")};
         },
         true,
         "comp/task04/TASK.ini",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built here instead of using the fixture's own harness, so no case sees the files or
        // state of another.
        Task_Harness t;
        c.before(t);
        t.Open(&t.race);
        // Drops what the opening said. The answers are queued only after it, so a message from the
        // opening cannot use one up.
        t.ts.prompter.Log.clear();
        for (Answer a : c.answers)
            t.ts.prompter.Answer_Message(a);
        Click(t.window, "savesettings");
        EXPECT_EQ(t.Messages(), c.messages(t));
        EXPECT_EQ(t.window->isVisible(), c.stays_open);
        if (c.golden.empty())
            EXPECT_FALSE(std::filesystem::exists(t.Path(c.file)));
        else if (c.golden == "=")
            EXPECT_EQ(t.dir.Read(c.file), Fixture());
        else
            t.Expect_Golden(c.file, c.golden);
    }
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
