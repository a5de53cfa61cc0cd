// Start-up of the main window over fixture folders, the task chooser, the
// Garmin entries and Setup/Comp/Load, driven through the windows' named
// controls.
#include "ui_shell_fixture.h"

#include "core/files.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "support/qt_app.h"

#include <QFileSystemModel>
#include <QPushButton>
#include <QTreeView>

#include <functional>

namespace qv::test {
namespace {

// The message texts break their lines with CR LF and are compared exactly, so the expected ones
// are joined with the same pair.
const std::string CRLF = "\r\n";

// One start-up case. The expected texts are functions of the Shell because they contain the paths
// of its own folders, which are not known when the table is built.
struct Scenario {
    // Becomes the end of the test's name, so it must be unique and hold just letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    // Sets up prog/ and comp/ (qv.ini, the competition folder).
    std::function<void(Shell&)> prepare;
    // The message boxes shown, in order.
    std::function<std::vector<std::string>(const Shell&)> messages;
    // A competition may load without a task, as with a missing default task folder; no row expects
    // a task without a competition.
    bool comp_loaded;
    bool task_loaded;
    std::function<std::string(const Shell&)> caption;
};

std::string Welcome(const Shell&) {
    return "Welcome to QV";
}
// Built with Join from the folder without a trailing separator, so the row whose ini value ends in
// "/" must show the same caption as the plain one.
std::string Task3_Caption(const Shell& s) {
    return " Using " + Join(s.Comp(), "TASK03");
}
// For rows where start-up must stay silent; an empty list still fails if a box appears.
std::vector<std::string> None(const Shell&) {
    return {};
}

// Message lists are compared whole and in order, so an extra, missing or repeated box fails the
// row. Without a qv.ini, for instance, the same text is expected exactly three times.
const Scenario scenarios[] = {
    {"no_qv_ini", [](Shell&) {},
     [](const Shell& s) { return std::vector<std::string>(3, " Can not find " + s.Ini()); }, false,
     false, Welcome},
    {"score_a_comp_N",
     [](Shell& s) {
         s.Copy_Comp();
         // The folder is complete and named in the ini, so it is the "N" alone that keeps the
         // competition from loading.
         s.Write_Ini(Shell::Qv_Ini(s.Comp(), "N"));
     },
     None, false, false, Welcome},
    {"comp_with_task_3",
     [](Shell& s) {
         s.Copy_Comp();
         s.Write_Ini(Shell::Qv_Ini(s.Comp()));
     },
     None, true, true, Task3_Caption},
    {"trailing_separator_on_folder",
     [](Shell& s) {
         s.Copy_Comp();
         // The separator must not survive into the paths built from this folder; the test looks
         // for "//" in the task directory.
         s.Write_Ini(Shell::Qv_Ini(s.Comp() + "/"));
     },
     None, true, true, Task3_Caption},
    {"missing_competition_folder",
     [](Shell& s) { s.Write_Ini(Shell::Qv_Ini(s.dir.File("nowhere"))); },
     [](const Shell& s) {
         // The message names both the ini file and the folder it points to, each on its own line.
         return std::vector<std::string>{
             "In the " + s.Ini() + CRLF +
             " file the QV_COMP_DIRECTORY variable is set to a non existing directory" + CRLF +
             s.dir.File("nowhere")};
     },
     false, false, Welcome},
    {"missing_turnpoint_file",
     [](Shell& s) {
         s.Copy_Comp();
         // Removed after the copy, so everything else is in place. The row expects a warning, but
         // the competition and its task load all the same.
         std::filesystem::remove(s.dir.File("comp/SHELL3.csv"));
         s.Write_Ini(Shell::Qv_Ini(s.Comp()));
     },
     [](const Shell& s) {
         return std::vector<std::string>{
             s.Comp() + " has no SHELL3.csv  file " + CRLF +
             " Use GARMIN DOWNLOAD and COPY to build up a turnpoint data file "};
     },
     true, true, Task3_Caption},
    {"missing_default_task_folder",
     [](Shell& s) {
         s.Copy_Comp();
         // Replaces the copied COMP.INI. The value 04 is reported as the number 4, while the
         // folder is looked for with two digits, task04. The competition stays loaded, and the
         // caption falls back to its COMP_ID.
         s.dir.Write("comp/COMP.INI", "[COMP]\r\nAUTO_TASK=04\r\nCOMP_ID=SHELL3\r\n");
         s.Write_Ini(Shell::Qv_Ini(s.Comp()));
     },
     [](const Shell& s) {
         return std::vector<std::string>{"In the " + s.dir.File("comp/COMP.INI") + " file" + CRLF +
                                         " AUTO_TASK is set to 4, a task directory that does "
                                         "not exist" +
                                         CRLF + s.dir.File("comp/task04")};
     },
     true, false, [](const Shell&) { return std::string(" Using SHELL3"); }},
    {"unreadable_key_in_comp_ini",
     [](Shell& s) {
         s.Copy_Comp();
         // The key is there with nothing after the equals sign. That counts as an unreadable value
         // and is reported, not quietly taken as 0.
         s.dir.Write("comp/COMP.INI", "[COMP]\r\nAUTO_TASK=\r\nCOMP_ID=SHELL3\r\n");
         s.Write_Ini(Shell::Qv_Ini(s.Comp()));
     },
     [](const Shell& s) {
         return std::vector<std::string>{"In the " + s.dir.File("comp/COMP.INI") + " file" + CRLF +
                                         " the value \"\" of AUTO_TASK can not be read"};
     },
     true, false, [](const Shell&) { return std::string(" Using SHELL3"); }},
    {"unreadable_key_in_qv_ini",
     [](Shell& s) {
         s.Copy_Comp();
         // An unreadable value in qv.ini keeps the competition from loading, whereas the one in
         // COMP.INI above costs just the task.
         s.Write_Ini(Shell::Qv_Ini(s.Comp(), "Y", "[COMP]\r\nMAX_SPEED=fast\r\n"));
     },
     [](const Shell& s) {
         return std::vector<std::string>{"In the " + s.Ini() + " file" + CRLF +
                                         " the value \"fast\" of MAX_SPEED can not be read"};
     },
     false, false, Welcome},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Scenario's namespace.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const Scenario& sc, std::ostream* os) {
    *os << sc.name;
}

class Startup : public ::testing::TestWithParam<Scenario> {};

TEST_P(Startup, LoadsWhatTheFoldersHold) {
    const Scenario& sc = GetParam();
    Shell s;
    // The folders and ini files have to be ready before Start reads them. The Shell is made inside
    // the test, so each row begins with fresh folders.
    sc.prepare(s);
    s.Start();

    EXPECT_EQ(s.Messages(), sc.messages(s));
    EXPECT_EQ(s.state.Comp_Loaded != 0, sc.comp_loaded);
    EXPECT_EQ(s.state.Task_Loaded != 0, sc.task_loaded);
    EXPECT_EQ(s.Caption(), sc.caption(s));
    // The entries that need a task follow the load.
    EXPECT_EQ(s.Enabled("mnuPilotData"), sc.task_loaded);
    EXPECT_EQ(s.Enabled("mnuPinChart"), sc.task_loaded);
    // The start-up hints head the list whatever happened.
    const auto lines = List_Lines(s.main->findChild<QListWidget*>("lstTask"));
    // Stops here on an empty list, since front() below needs at least one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), " F1 to get Online Help, ( if installed )");

    // May be null. Rows without a task accept a window that was not made as well as one that is
    // hidden.
    QWidget* info = s.host.Window("Task_Info");
    if (sc.task_loaded) {
        EXPECT_EQ(s.state.Task_Directory, Join(s.Comp(), "TASK03"));
        // Catches a separator doubled by joining onto a folder that already ended in one.
        EXPECT_EQ(s.state.Task_Directory.find("//"), std::string::npos);
        EXPECT_EQ(s.state.Pilotdata_Directory, Join(s.Comp(), "TASK03/PILOTDATA"));
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(Shown_Text(info->windowTitle()), Join(s.Comp(), "TASK03"));
        const auto listing = List_Lines(info->findChild<QListWidget*>("lst"));
        EXPECT_TRUE(Has_Line(listing, " TASK 3"));
        // In a competition of COMP_TYPE "N" the start row is no turnpoint.
        EXPECT_TRUE(Has_Line(listing, " Number of Turnpoints is 1"));
    } else {
        EXPECT_TRUE(info == nullptr || !info->isVisible());
    }
    if (sc.comp_loaded) {
        // Holds even in the row where SHELL3.csv was removed: the path is set whether or not the
        // file exists.
        EXPECT_EQ(s.state.Turnpoint_File, Join(s.Comp(), "SHELL3.csv"));
        // The folder as the current directory reads: no trailing separator.
        EXPECT_TRUE(Has_Line(lines, " Current Directory is " + s.Comp()));
    }
}

// The lambda takes the last part of each test name from the row, giving names such as
// Shell/Startup.LoadsWhatTheFoldersHold/comp_with_task_3.
INSTANTIATE_TEST_SUITE_P(Shell, Startup, ::testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// A competition without a default task, so the chooser does the loading.
void Start_Without_Task(Shell& s) {
    // The copy comes first because the next line overwrites its COMP.INI. AUTO_TASK=00 means no
    // default task, and the Photos folder is there to be chosen wrongly.
    s.Copy_Comp();
    s.dir.Write("comp/COMP.INI", "[COMP]\r\nAUTO_TASK=00\r\nCOMP_ID=SHELL3\r\n");
    std::filesystem::create_directories(s.dir.Path() / "comp" / "Photos");
    s.Write_Ini(Shell::Qv_Ini(s.Comp()));
    s.Start();
}

// Selects a folder in the chooser's tree as the operator would, through the view's current index.
// The selection takes effect at once, before LOAD_TASK is pressed. An ASSERT in here leaves this
// helper alone; the calling test goes on.
void Choose_Folder(Shell& s, const std::string& folder) {
    auto* view = s.Control<QTreeView>("Select_Task_Dir", "TaskDir");
    ASSERT_NE(view, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    view->setCurrentIndex(model->index(QString::fromStdString(folder)));
}

TEST(TaskEntries, StayDisabledUntilTheChooserLoadsATask) {
    Shell s;
    Start_Without_Task(s);
    ASSERT_TRUE(s.state.Comp_Loaded);
    ASSERT_FALSE(s.state.Task_Loaded);
    EXPECT_FALSE(s.Enabled("mnuPilotData"));
    EXPECT_FALSE(s.Enabled("mnuPinChart"));
    EXPECT_FALSE(s.Action("mnuTaskDraw")->isVisible());

    s.Click("mnuPilotData"); // disabled: nothing happens
    s.Click("mnuInfo");
    s.Click("mnuTaskModify");
    // Three clicks but two messages: the disabled entry adds none, while the other two are enabled
    // and explain what is missing.
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{
                                "no Task loaded yet, first load a task to see any info ",
                                "No task loaded to modify, either load one or use Task/Create"}));
    EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
    // Emptied so that the next check sees just the messages that follow.
    s.prompter.Log.clear();

    s.Click("mnuTaskLoad");
    QWidget* chooser = s.host.Window("Select_Task_Dir");
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(From_Q(chooser->windowTitle()), "TASK_DIRECTORY");

    // A folder that is no TASKxx folder is refused, and no task loads.
    Choose_Folder(s, Join(s.Comp(), "Photos"));
    // Choosing already moves the task directory, even to a folder that LOAD_TASK then refuses.
    // What tells whether a task is loaded is Task_Loaded, not this path.
    EXPECT_EQ(s.state.Task_Directory, Join(s.Comp(), "Photos"));
    s.Control<QPushButton>("Select_Task_Dir", "LOAD_TASK")->click();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{
                                " You must select a TASKxx directory so that the folder opens"});
    EXPECT_FALSE(s.state.Task_Loaded);

    // A number other than 0, so that the reset made by choosing a folder can be seen.
    s.state.Current_Pilot.Pilot_Number = 17;
    Choose_Folder(s, Join(s.Comp(), "TASK03"));
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 0);
    EXPECT_EQ(s.state.IGC_Directory, Join(s.Comp(), "TASK03/IGC"));
    s.Control<QPushButton>("Select_Task_Dir", "LOAD_TASK")->click();
    // Lets the events posted by the load run before the windows are looked up; the chooser has to
    // be gone by then.
    Flush_Events();

    EXPECT_TRUE(s.state.Task_Loaded);
    EXPECT_TRUE(s.Enabled("mnuPilotData"));
    EXPECT_TRUE(s.Enabled("mnuPinChart"));
    EXPECT_EQ(s.host.Window("Select_Task_Dir"), nullptr); // Task_Info unloads the chooser
    QWidget* info = s.host.Window("Task_Info");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Has_Line(List_Lines(info->findChild<QListWidget*>("lst")), " TASK 3"));
    // The next start opens this task.
    EXPECT_EQ(Read_Ini_Value(s.dir.File("comp/COMP.INI"), "COMP", "AUTO_TASK", ""), "03");

    // Closed and opened again from the menu, it still lists the task.
    info->close();
    // The closing must be finished before the menu entry is used again. The window is then fetched
    // from the host afresh, because the old pointer may no longer be valid.
    Flush_Events();
    s.Click("mnuInfo");
    info = s.host.Window("Task_Info");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Has_Line(List_Lines(info->findChild<QListWidget*>("lst")), " TASK 3"));

    // "Draw Task" opens the task map with the listing's caption.
    info->findChild<QPushButton*>("DrawTask")->click();
    QWidget* map = s.host.Window("Task_Draw");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->windowTitle(), info->windowTitle());

    // Set again so that the menu entry's own reset shows, apart from the one made by choosing a
    // folder.
    s.state.Current_Pilot.Pilot_Number = 5;
    s.Click("mnuPilotData");
    ASSERT_NE(s.host.Window("Cylinder"), nullptr);
    EXPECT_TRUE(s.host.Window("Cylinder")->isVisible());
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 0);
    EXPECT_FALSE(s.state.Load_Failed);

    // In a hand-tow competition the entry shows the hand-tow scoring.
    s.state.Comp_Type = "H";
    s.state.Current_Pilot.Pilot_Number = 5;
    // The entry decides at the click from the competition type in the state, so changing that
    // field is enough; no new start is needed.
    s.Click("mnuPilotData");
    ASSERT_NE(s.host.Window("HandTowScore"), nullptr);
    EXPECT_TRUE(s.host.Window("HandTowScore")->isVisible());
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 0);
}

TEST(GarminEntries, OneWindowPerClickOnAConfiguredPort) {
    Shell s;
    // Two of the nine entries get a port. The ini keys count from 1 and the array from 0, so
    // GARMIN_COMPORT2=5 ends up in Garmin_Comports[1].
    s.Write_Ini(Shell::Qv_Ini(s.Cwd(), "N",
                              "[GARMIN]\r\nGARMIN_PORTS_USED=2\r\nGARMIN_COMPORT1=3\r\n"
                              "GARMIN_COMPORT2=5\r\n"));
    s.Start();
    for (int i = 0; i < 9; ++i) {
        // The control names count from 0 and the captions from 1: mnuGarmin08(0) reads Garmin1.
        const std::string name = "mnuGarmin08(" + std::to_string(i) + ")";
        EXPECT_EQ(s.Enabled(name), i < 2) << name;
        EXPECT_EQ(From_Q(s.Action(name)->text()), "Garmin" + std::to_string(i + 1));
    }
    EXPECT_EQ(s.state.Garmin_Comports[0], 3);
    EXPECT_EQ(s.state.Garmin_Comports[1], 5);

    s.Click("mnuGarmin08(1)");
    // The same entry a second time must open a further window and not bring back the first, so the
    // two pointers have to differ.
    s.Click("mnuGarmin08(1)");
    s.Click("mnuGarmin08(2)"); // not configured: disabled
    const auto windows = s.host.Windows("GARMIN");
    // Exactly two, which also shows that the click on the disabled third entry opened nothing.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(windows[0], windows[1]);
    for (QWidget* w : windows)
        EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(s.state.Instrument_Colour, 0x80FFFF);
}

TEST(LoadComp, MergesTheCopyAndLoadsItsCompetition) {
    Shell s;
    s.Copy_Comp();
    // qv.ini of a downloader PC: no competition, its own KML and MLR sections.
    s.Write_Ini("[QVGPS]\r\nSCORE_A_COMP=N\r\nTIMEZONE=2\r\n[KML]\r\nCREATE_KML=Y\r\n"
                "[MLR]\r\nMLR_COMPORT=4\r\n");
    // The file to be merged in. It holds no TIMEZONE, KML or MLR settings, so finding those
    // afterwards shows that they were kept from the old qv.ini.
    s.dir.Write("prog/inifiles/SHELL3.ini", "[QVGPS]\r\nSCORE_A_COMP=Y\r\nQV_COMP_DIRECTORY=" +
                                                s.Comp() + "\r\n[COMP]\r\nCOMP_ID=SHELL3\r\n");
    s.Start();
    ASSERT_FALSE(s.state.Comp_Loaded);

    // The answer is given in advance, because the file dialog asks for it while the click is being
    // handled.
    s.prompter.Answer_File(s.dir.File("prog/inifiles/SHELL3.ini"));
    s.Click("Load_Comp");

    // First the file dialog, then the message about the replaced file; a merge that worked asks
    // and says nothing more.
    ASSERT_EQ(s.prompter.Log.size(), 2u);
    EXPECT_EQ(s.prompter.Log[0].Kind, "open");
    EXPECT_EQ(s.prompter.Log[0].Default_Text, s.dir.File("prog/inifiles")); // where it opens
    EXPECT_EQ(s.prompter.Log[1].Text,
              s.Ini() + " replaced with " + s.dir.File("prog/inifiles/SHELL3.ini"));
    // Read back from the disk, so the checks cover what was written and not just the settings in
    // memory. SCORE_A_COMP turns from N to Y, while TIMEZONE stays 2.
    const auto ini = Load_Ini_File(s.Ini());
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Get_Value("QVGPS", "SCORE_A_COMP", ""), "Y");
    EXPECT_EQ(ini->Get_Value("QVGPS", "QV_COMP_DIRECTORY", ""), s.Comp());
    EXPECT_EQ(ini->Get_Value("QVGPS", "TIMEZONE", ""), "2");
    EXPECT_EQ(ini->Get_Value("KML", "CREATE_KML", ""), "Y");
    EXPECT_EQ(ini->Get_Value("MLR", "MLR_COMPORT", ""), "4");
    // The competition and its task load within the same click, without a second Start.
    EXPECT_TRUE(s.state.Comp_Loaded);
    EXPECT_TRUE(s.state.Task_Loaded);
    EXPECT_EQ(s.Caption(), Task3_Caption(s));

    // No file chosen: nothing happens.
    s.prompter.Log.clear();
    // std::nullopt stands for a dialog closed without a choice.
    s.prompter.Answer_File(std::nullopt);
    const std::string before = *Read_File(s.Ini());
    s.Click("Load_Comp");
    // One entry, the dialog itself: with no file chosen, the message about a replaced file must
    // not appear.
    EXPECT_EQ(s.prompter.Log.size(), 1u);
    EXPECT_EQ(*Read_File(s.Ini()), before);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
