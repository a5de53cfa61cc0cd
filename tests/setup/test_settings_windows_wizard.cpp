// The setup wizard page by page against a temporary program folder: the
// server path, the client path and the Garmin page.
#include "settings_windows_support.h"

#include "core/files.h"
#include "core/platform_paths.h"
#include "setup/settings_saves.h"
#include "setup/ui/settings_windows.h"
#include "setup/ui/wizard_pages.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace qv::test {
namespace {

// Walks the setup wizard as a user would, page by page, and checks the boxes, the program state,
// the folders made and the ini files saved. A page takes its values from qv.ini and the state when
// it is first opened, and what is typed goes into the state, from which the next page derives its
// proposals. So each test writes qv.ini before showing a page and goes through the pages in order.
// Pages passed stay loaded, while a closed page is deleted later, which is why tests call Settle
// before they ask whether it is gone.
struct Wizard_Test : Settings_Windows_Test {
    // Built before the test body writes qv.ini, so the pages must read the file when shown and not
    // when the wizard is made.
    Wizard wizard{state, ts.services};

    QWidget* Page(const char* name) {
        QWidget* page = wizard.Page(name);
        // Names the missing page but does not stop the test; the caller still gets the null.
        EXPECT_NE(page, nullptr) << name << " is not loaded";
        return page;
    }
    // The one page on screen.
    std::string Visible() {
        // Names are joined by commas, so two pages on screen at once fail a comparison with one
        // name, and an empty result means that none is visible. Pages not loaded are skipped.
        std::string shown;
        for (const char* name :
             {"WizardMain", "WizardServer", "WizardServerCompDir", "WizardServerRace",
              "WizardCompSetup", "WizardClient", "WizardClientCompDir", "WizardClientRace",
              "WizardClientCompSetup", "WizardGarminSetup"})
            if (QWidget* p = wizard.Page(name); p && p->isVisible())
                shown += (shown.empty() ? "" : ",") + std::string(name);
        return shown;
    }
    void Qv_Ini(const std::string& text) { Write("qv/qv.ini", text); }
    // Closed pages go once the event loop would have deleted them.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Names no folders, so the pages that start from it fall back to the default ones.
const std::string Qv_Ini_Before =
    "[QVGPS]\r\nSCORE_A_COMP=Y\r\nTIMEZONE=3\r\n[COMP]\r\nCOMP_ID=OLDID\r\nUSE_RACE=N\r\n";

TEST_F(Wizard_Test, ServerPathCreatesTheCompetitionAndSavesItsSettings) {
    Qv_Ini(Qv_Ini_Before);
    wizard.Show("WizardMain");
    // The title and a label explaining each of the three ways.
    EXPECT_EQ(Page("WizardMain")->findChildren<QLabel*>().size(), 4);
    Click(Page("WizardMain"), "Server");
    EXPECT_EQ(Visible(), "WizardServer");
    QWidget* first = Page("WizardServer");
    EXPECT_EQ(Box_Text(first, "bdir"), Default_Server_Base_Directory());
    EXPECT_EQ(Box_Text(first, "cmpname"), "OLDID");
    EXPECT_EQ(Box_Text(first, "tz"), "03");
    Type(first, "bdir", Path("comps"));
    Type(first, "cmpname", "abcd");
    Type(first, "tz", "-2");
    // The id is put in capitals and padded with spaces to six characters: "abcd" becomes "ABCD  ".
    // The padding is kept in the folder and file names made from it.
    EXPECT_EQ(state.Comp_ID, "ABCD  ");
    EXPECT_EQ(state.Time_Zone, -2);
    // Only the base folder is made here. The competition folder under it is left to the save,
    // which is checked for it below.
    std::filesystem::create_directories(Path("comps"));

    Click(first, "next");
    QWidget* dirs = Page("WizardServerCompDir");
    // The base, the padded id and a closing slash: comps, "ABCD  " and / in one path.
    EXPECT_EQ(Box_Text(dirs, "compdir"), Path("comps/ABCD  ") + "/");
    EXPECT_EQ(Box_Text(dirs, "workdir"), Default_Wizard_Work_Directory() + "/");
    Type(dirs, "workdir", Path("work"));
    // Typed without a slash, stored with one.
    EXPECT_EQ(state.Work_Directory, Path("work") + "/");

    Click(dirs, "Command1");
    QWidget* race = Page("WizardServerRace");
    // Both are proposed from the id and the competition folder as soon as the page opens, even
    // while RACE is off.
    EXPECT_EQ(state.Race_DB_Name, "ABCD  .mdb");
    EXPECT_EQ(state.Race_Path, Path("comps/ABCD  ") + "/");
    EXPECT_FALSE(Ticked(race, "UseRace"));
    EXPECT_FALSE(Control<QWidget>(race, "RACEpath")->isVisible());
    Click(race, "UseRace");
    EXPECT_EQ(Box_Text(race, "RACEDBName"), "ABCD  .mdb");
    // The menu follows the tick at once, without waiting for the save.
    EXPECT_TRUE(ts.main_window.Menu.at("mnuRACE"));
    Click(race, "USERACEDB");
    EXPECT_EQ(state.Use_Race_XML_Or_DB, "D");

    Click(race, "Next1");
    QWidget* save = Page("WizardCompSetup");
    EXPECT_EQ(Visible(), "WizardCompSetup");
    // Two digits after the sign: -2 is shown as "-02", as 3 was shown as "03".
    EXPECT_EQ(Box_Text(save, "tz"), "-02");
    // The box drops the padding, but the file name on the save button keeps it.
    EXPECT_EQ(Box_Text(save, "cmpname"), "ABCD");
    EXPECT_EQ(Box_Text(save, "workdir"), Path("work") + "/");
    EXPECT_TRUE(Ticked(save, "USERACEDB")); // the mode chosen stays chosen
    EXPECT_EQ(Control<QPushButton>(save, "savesettings")->text().toStdString(),
              " Saving to " + Path("qv/qv.ini") + " and " + Path("qv/inifiles/ABCD  .ini"));

    Click(save, "savesettings");
    // The missing database is only a warning. The save goes on, makes the folders and writes both
    // files.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{" Can not find " + Path("comps/ABCD  /ABCD  .mdb"),
                                        Wizard_Server_Saved_Message}));
    EXPECT_TRUE(Is_Directory(Path("qv/inifiles")));
    EXPECT_TRUE(Is_Directory(Path("comps/ABCD  ")));
    EXPECT_TRUE(Is_Directory(Path("work")));
    // The settings go to qv.ini and to a copy named after the competition, and the two are checked
    // against separate files.
    Expect_Golden("qv/qv.ini", "qv_after_wizard_server.ini");
    Expect_Golden("qv/inifiles/ABCD  .ini", "copy_after_wizard_server.ini");
    EXPECT_EQ(state.Turnpoint_File, Path("comps/ABCD  /ABCD  .csv"));
    EXPECT_EQ(state.Turnpoint_XMLID_File, Path("comps/ABCD  /ABCD  _XMLID.csv"));
    EXPECT_EQ(ts.main_window.Captions, std::vector<std::string>{" Using ABCD  "});
    EXPECT_EQ(Visible(), "WizardMain");
    // Carries out the delayed deletion; from here on the pointer save must not be used.
    Settle();
    EXPECT_EQ(wizard.Page("WizardCompSetup"), nullptr); // its opening runs afresh next time
}

TEST_F(Wizard_Test, APageShownTwiceKeepsItsState) {
    Qv_Ini(Qv_Ini_Before);
    wizard.Show("WizardServer");
    Type(Page("WizardServer"), "bdir", Path("comps"));
    Click(Page("WizardServer"), "next");
    // Replaces the proposed folder, so that a proposal made again later would be noticed.
    Type(Page("WizardServerCompDir"), "compdir", Path("mine"));
    Click(Page("WizardServerCompDir"), "Command1");
    Click(Page("WizardServerRace"), "UseRace");
    Type(Page("WizardServerRace"), "RACEpath", Path("race"));
    // Back to the first page; a new id there re-derives nothing.
    Click(Page("WizardServerRace"), "Back1");
    Click(Page("WizardServerCompDir"), "Back");
    EXPECT_EQ(Visible(), "WizardServer");
    // Deriving again would give comps/OTHER and a space; the page is already loaded, so it keeps
    // "mine".
    Type(Page("WizardServer"), "cmpname", "other");
    Click(Page("WizardServer"), "next");
    EXPECT_EQ(Box_Text(Page("WizardServerCompDir"), "compdir"), Path("mine"));
    EXPECT_EQ(state.Comp_Directory, Path("mine") + "/");
    Click(Page("WizardServerCompDir"), "Command1");
    // Kept as typed: the RACE path gets no closing slash, unlike the competition folder above.
    EXPECT_EQ(state.Race_Path, Path("race")); // the RACE page kept its path
    EXPECT_EQ(Visible(), "WizardServerRace");

    // A double click leaves a page of a path where it is.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Page("WizardServerRace"), &twice);
    // Run before looking, or a page wrongly marked for deletion would still seem to be there.
    Settle();
    EXPECT_EQ(Visible(), "WizardServerRace");
    EXPECT_TRUE(Ticked(Page("WizardServerRace"), "UseRace"));
}

TEST_F(Wizard_Test, ClientPathSavesWithoutMakingTheSharedFolder) {
    Qv_Ini(Qv_Ini_Before);
    wizard.Show("WizardMain");
    Click(Page("WizardMain"), "Client");
    QWidget* first = Page("WizardClient");
    EXPECT_EQ(Box_Text(first, "bdir"), Default_Client_Base_Directory());
    // The client is not asked for the time zone, so the box does not exist on this page.
    EXPECT_EQ(first->findChild<QWidget*>("tz"), nullptr);
    Type(first, "bdir", Path("server"));
    Type(first, "cmpname", "Cup07");
    Click(first, "next");
    QWidget* dirs = Page("WizardClientCompDir");
    // "Cup07" has five letters, so one space fills it up to six.
    EXPECT_EQ(Box_Text(dirs, "compdir"), Path("server/CUP07 ") + "/");
    Type(dirs, "workdir", Path("local"));
    Click(dirs, "Command1");
    Click(Page("WizardClientRace"), "Next1");
    QWidget* save = Page("WizardClientCompSetup");
    EXPECT_FALSE(Ticked(save, "UseRace"));
    Click(save, "savesettings");

    // The server's folder does not exist, yet the client neither warns about it nor creates it.
    // Only its own work folder and inifiles are made.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_TRUE(Is_Directory(Path("qv/inifiles")));
    EXPECT_TRUE(Is_Directory(Path("local")));
    EXPECT_FALSE(std::filesystem::exists(Path("server")));
    Expect_Golden("qv/qv.ini", "qv_after_wizard_client.ini");
    Expect_Golden("qv/inifiles/CUP07 .ini", "copy_after_wizard_client.ini");
    EXPECT_EQ(ts.main_window.Captions, std::vector<std::string>{" Using remote CUP07 "});
    // The client path ends with no page on screen, where the server path returns to WizardMain.
    EXPECT_EQ(Visible(), "");
    Settle();
    EXPECT_EQ(wizard.Page("WizardClientCompSetup"), nullptr);
    EXPECT_NE(wizard.Page("WizardClientRace"), nullptr); // passed pages stay loaded
}

// A refused or failed save leaves qv.ini byte for byte as it was: an empty
// folder box, a blank competition id, a competition folder that cannot be
// made (the next start would fail on it).
TEST_F(Wizard_Test, SaveRefusesAnEmptyFolderOrIdAndAFolderThatCannotBeMade) {
    Qv_Ini(Qv_Ini_Before);
    const std::string before = dir.Read("qv/qv.ini");
    // The last page can be opened directly; its id then comes from qv.ini.
    QWidget* save = wizard.Show("WizardCompSetup");
    Type(save, "compdir", "");
    Click(save, "savesettings");
    EXPECT_EQ(Messages(), std::vector<std::string>{Empty_Comp_Directory_Message});
    EXPECT_EQ(dir.Read("qv/qv.ini"), before);
    EXPECT_TRUE(save->isVisible());

    // A plain file with this name makes it impossible to create a folder beneath it.
    dir.Write("blocked", "a file where a folder should be");
    Type(save, "compdir", Path("blocked/comp"));
    ts.prompter.Log.clear();
    Click(save, "savesettings");
    EXPECT_EQ(Messages(),
              std::vector<std::string>{" Can not create " + Path("blocked/comp") + "/"});
    EXPECT_EQ(dir.Read("qv/qv.ini"), before);
    // The copy must be missing too: the folder is tried before either file is written.
    EXPECT_FALSE(std::filesystem::exists(Path("qv/inifiles/OLDID .ini")));
    EXPECT_TRUE(save->isVisible());

    Type(save, "compdir", Path("comp"));
    // Set in the state and not typed. Six spaces are a blank id in its padded form, so a check for
    // an empty string alone would let it through.
    state.Comp_ID = "      ";
    ts.prompter.Log.clear();
    Click(save, "savesettings");
    EXPECT_EQ(Messages(), std::vector<std::string>{Empty_Comp_ID_Message});
    EXPECT_EQ(dir.Read("qv/qv.ini"), before);
    EXPECT_TRUE(save->isVisible());
}

TEST_F(Wizard_Test, GarminPageConfiguresThePortAndOpensTheGarminWindow) {
    // Three ports and no buffer size: the page supplies 1024, and the save adds it as a new last
    // line.
    const std::string garmin =
        "[GARMIN]\r\nGARMIN_PORTS_USED=3\r\nGARMIN_COMPORT1=2\r\nGARMIN_COMPORT2=5\r\n"
        "GARMIN_COMPORT3=7\r\nSWITCH_OFF_GPS_AFTER_DOWNLOAD=Y\r\n";
    Qv_Ini(garmin);
    std::filesystem::create_directories(Path("qv/inifiles"));
    // This qv.ini has no competition id, so it is set by hand; it names the copy that the Garmin
    // save also writes.
    state.Comp_ID = "GC    ";
    wizard.Show("WizardMain");
    // On the main page Command1 leads to the Garmin page; on the folder pages a button of the same
    // name goes on to RACE.
    Click(Page("WizardMain"), "Command1");
    QWidget* page = Page("WizardGarminSetup");
    // The box shows the first port configured, which the save writes.
    EXPECT_EQ(Box_Text(page, "garmincomport"), "2");
    EXPECT_EQ(state.Garmin_Buffer_Size, 1024);
    EXPECT_EQ(state.Garmin_Ports_Used, 3);
    EXPECT_TRUE(ts.main_window.Menu.at("mnuGarmin08(2)"));

    // Saving without typing writes the three ports as read.
    Click(page, "saveGarminIOSettings");
    EXPECT_EQ(dir.Read("qv/qv.ini"), garmin + "GARMIN_BUFFER_SIZE=1024\r\n");
    EXPECT_EQ(dir.Read("qv/inifiles/GC    .ini"),
              "[GARMIN]\r\nGARMIN_PORTS_USED=3\r\nGARMIN_COMPORT1=2\r\nGARMIN_COMPORT2=5\r\nGARMIN_"
              "COMPORT3=7\r\n"
              "SWITCH_OFF_GPS_AFTER_DOWNLOAD=Y\r\nGARMIN_BUFFER_SIZE=1024\r\n");
    // Typing a port makes it the one port.
    Type(page, "garmincomport", "4");
    EXPECT_EQ(state.Garmin_Ports_Used, 1);
    EXPECT_EQ(state.Garmin_Comports[0], 4);
    Click(page, "saveGarminIOSettings");
    // Ports 2 and 3 keep their lines with 5 and 7; the count of 1 is what puts them out of use.
    EXPECT_EQ(dir.Read("qv/qv.ini"),
              "[GARMIN]\r\nGARMIN_PORTS_USED=1\r\nGARMIN_COMPORT1=4\r\nGARMIN_COMPORT2=5\r\n"
              "GARMIN_COMPORT3=7\r\nSWITCH_OFF_GPS_AFTER_DOWNLOAD=Y\r\n"
              "GARMIN_BUFFER_SIZE=1024\r\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{});

    Click(page, "Next");
    EXPECT_EQ(Visible(), "");
    ASSERT_EQ(ts.host.Windows.size(), 1u);
    EXPECT_EQ(ts.host.Windows[0].Name, "GARMIN");
    EXPECT_EQ(ts.host.Windows[0].Argument, -1); // the shared window, on the first port

    // Shown again it keeps its box; after a double click it opens afresh.
    wizard.Show("WizardGarminSetup");
    EXPECT_EQ(Box_Text(Page("WizardGarminSetup"), "garmincomport"), "4");
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Page("WizardGarminSetup"), &twice);
    Settle();
    EXPECT_EQ(wizard.Page("WizardGarminSetup"), nullptr);
    // The page was deleted, so this 4 is not left over in a box: it comes from the port saved
    // before.
    EXPECT_EQ(Box_Text(wizard.Show("WizardGarminSetup"), "garmincomport"), "4");
}

// qv.ini names one Garmin port, COM1: the page shows 1, and without a
// receiver configured it shows 0.
TEST_F(Wizard_Test, GarminPageShowsThePortQvIniNames) {
    // The first pair spells out its type so that the second can be a plain brace list.
    for (const auto& [garmin, shown] :
         {std::pair<std::string, std::string>{
              "[GARMIN]\r\nGARMIN_PORTS_USED=1\r\nGARMIN_COMPORT1=1\r\n", "1"},
          {"[GARMIN]\r\nGARMIN_PORTS_USED=0\r\n", "0"}}) {
        Qv_Ini(garmin);
        QWidget* page = wizard.Show("WizardGarminSetup");
        EXPECT_EQ(Box_Text(page, "garmincomport"), shown) << garmin;
        // Closes the page so that the next round loads a new one. Kept loaded, it would go on
        // showing the port of the round before.
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &twice);
        Settle();
    }
}

// qv.ini names the competition and work folders: the folder pages propose
// them, not the default folders; another id proposes its own folder.
TEST_F(Wizard_Test, FolderPagesProposeTheFoldersQvIniNames) {
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server ? "server" : "client");
        // The folder's last part, alps2026, is not the id ALPS26, so the proposal can only come
        // from the stored path and not from base and id.
        Qv_Ini("[QVGPS]\r\nSCORE_A_COMP=Y\r\nQV_COMP_DIRECTORY=" + Path("comps/alps2026") +
               "\r\nQV_WORK_DIRECTORY=" + Path("work") + "\r\n[COMP]\r\nCOMP_ID=ALPS26\r\n");
        // A wizard of its own for each walk, since a page already loaded would keep its boxes and
        // not propose again.
        Wizard fresh{state, ts.services};
        QWidget* first = fresh.Show(server ? "WizardServer" : "WizardClient");
        // The base is the parent of the stored competition folder: comps/alps2026 gives comps.
        EXPECT_EQ(Box_Text(first, "bdir"), Path("comps"));
        Click(first, "next");
        QWidget* dirs = fresh.Page(server ? "WizardServerCompDir" : "WizardClientCompDir");
        // The next lines use the page, so a missing one has to end the test here.
        ASSERT_NE(dirs, nullptr);
        EXPECT_EQ(Box_Text(dirs, "compdir"), Path("comps/alps2026") + "/");
        EXPECT_EQ(Box_Text(dirs, "workdir"), Path("work") + "/");
        EXPECT_EQ(state.Comp_Directory, Path("comps/alps2026") + "/");

        // A new id on a fresh path: its own folder under the same base.
        Wizard other{state, ts.services};
        QWidget* again = other.Show(server ? "WizardServer" : "WizardClient");
        // Nothing has been saved, so qv.ini still names alps2026. The new id overrides it and is
        // padded to "NEW1  " under the same base.
        Type(again, "cmpname", "NEW1");
        Click(again, "next");
        EXPECT_EQ(
            Box_Text(other.Page(server ? "WizardServerCompDir" : "WizardClientCompDir"), "compdir"),
            Path("comps/NEW1  ") + "/");
    }
}

// A server save for another competition unloads the task of the old one:
// its tables, its folders, the current pilot and the windows showing it,
// so a download that follows files nothing into the old competition.
TEST_F(Wizard_Test, SavingAnotherCompetitionUnloadsTheOldTask) {
    Qv_Ini(Qv_Ini_Before);
    // A task is set up by hand in a folder outside the new competition. The counts and the pilot
    // number start above 0, so that the checks after the save can see them reset.
    state.Task_Loaded = True_Flag;
    state.Task_Number = 1;
    state.Task_Directory = Path("old/TASK01");
    state.Pilotdata_Directory = Path("old/TASK01/PILOTDATA");
    state.IGC_Directory = Path("old/TASK01/IGC");
    state.Task_Row_Count = 2;
    state.Task_Row_Last = 1;
    state.Turnpoint_Count = 1;
    state.Current_Pilot.Pilot_Number = 12;
    std::filesystem::create_directories(Path("comps"));
    wizard.Show("WizardServer");
    Type(Page("WizardServer"), "bdir", Path("comps"));
    Type(Page("WizardServer"), "cmpname", "NEWC");
    Click(Page("WizardServer"), "next");
    Type(Page("WizardServerCompDir"), "workdir", Path("work"));
    Click(Page("WizardServerCompDir"), "Command1");
    Click(Page("WizardServerRace"), "Next1");
    Click(Page("WizardCompSetup"), "savesettings");
    EXPECT_FALSE(state.Task_Loaded);
    EXPECT_EQ(state.Task_Number, 0);
    EXPECT_EQ(state.Task_Row_Count, 0);
    EXPECT_EQ(state.Turnpoint_Count, 0);
    EXPECT_EQ(state.Task_Directory, "");
    EXPECT_EQ(state.Pilotdata_Directory, "");
    EXPECT_EQ(state.Current_Pilot.Pilot_Number, 0);
    // The menu entry goes off together with the task.
    EXPECT_FALSE(ts.main_window.Menu.at("mnuPinChart"));
    // Each of these must be among the windows unloaded; the check allows others as well.
    for (const char* window : {"Cylinder", "Task_Draw", "Task_Info", "GARMIN"})
        EXPECT_NE(std::find(ts.host.Unloaded.begin(), ts.host.Unloaded.end(), window),
                  ts.host.Unloaded.end())
            << window;

    // Saving the competition the loaded task belongs to keeps the task.
    ts.host.Unloaded.clear();
    std::filesystem::create_directories(Path("comps/NEWC  /TASK01"));
    state.Task_Loaded = True_Flag;
    // Lies under the competition folder being saved, padding included, which is what lets the task
    // stay loaded.
    state.Task_Directory = Path("comps/NEWC  /TASK01");
    wizard.Show("WizardCompSetup");
    Click(Page("WizardCompSetup"), "savesettings");
    EXPECT_TRUE(state.Task_Loaded);
    EXPECT_TRUE(ts.host.Unloaded.empty());
}

TEST_F(Wizard_Test, SettingsWindowsOpenFromTheHostByName) {
    Qv_Ini(Qv_Ini_Before);
    // A real window host takes the place of the recording one in the services, so the windows are
    // truly built and shown.
    Qt_Window_Host host(state, ts.services);
    Register_Settings_Windows(host, Setup_Links{});
    for (const char* name :
         {"TaskSetup", "CompSetup", "QV_Options", "KMLSetup", "GPXSetup", "WizardMain"}) {
        SCOPED_TRACE(name);
        host.Show_Window(name);
        QWidget* w = host.Window(name);
        ASSERT_NE(w, nullptr);
        // The name used to open a window is also its object name.
        EXPECT_EQ(w->objectName().toStdString(), name);
        EXPECT_TRUE(w->isVisible());
    }
    // The wizard opened through the host works as it does on its own: choosing a path hides the
    // main page.
    Click(host.Window("WizardMain"), "Client");
    EXPECT_FALSE(host.Window("WizardMain")->isVisible());
    // Takes the windows down while the host and the state they were given still exist.
    host.Unload_All_Windows({});
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
