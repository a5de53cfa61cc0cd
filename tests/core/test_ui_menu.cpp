// The main window's menu: each entry reached by its captions from the menu
// bar, with its control name, opens the window (or operation) it names
// through the window host, and the instrument entries colour it.
#include "ui_shell_fixture.h"

#include "core/ini_file.h"
#include "support/qt_app.h"

#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace qv::test {
namespace {

// One row of the menu table: the way to an entry, what it is called and what must open when it is
// triggered.
struct Entry {
    const char* path; // captions from the menu bar, "/" between them
    // The action's object name, by which other tests click an entry without following captions.
    const char* control;
    // The name the window host knows the window by. Several entries may share one, as the two that
    // open IGC2KML do.
    const char* window;
    // A negative value means that no colour is checked for this entry; 0 could not serve, being a
    // colour itself (black).
    Long colour = -1;
};

// Captions are matched exactly, with their ampersands and the trailing blank in "&Convert ". One
// shell runs through the whole table in this order, so an entry that changes the loaded task
// affects the rows after it.
const Entry entries[] = {
    {"&Wizard", "mnuWizard", "WizardMain"},
    {"&OTHER/&IGC", "mnyIGC", "IGC2CSV", 0x808080},
    {"&OTHER/&BRAUNIGER/&COMPETINO", "mnuCompetino", "Competino", 0xC0F0EE},
    {"&OTHER/&BRAUNIGER/&TRK_ONLY", "mnuTRKONLY", "Competino2"},
    {"&OTHER/&BRAUNIGER/I&QCOMPEO", "mnuCOMPEO", "Compeo", 0xC0E0FF},
    {"&OTHER/&BRAUNIGER/TRK_&ONLY", "mnuCOMPEOTRK", "Compeo2"},
    {"&OTHER/&BRAUNIGER/GALILEO", "mnuGalileo", "Galileo", 0xCEE0FF},
    {"&OTHER/&LOG_IT", "mnuLog_It", "LogIt"},
    {"&OTHER/M&AGELLAN", "mnuMagellan", "Magellan"},
    {"&OTHER/MA&XLOGGER", "mnuMaxLoger", "MaxLogger"},
    {"&OTHER/&MLR", "mnuMLR", "MLR", 0xFFC0FF},
    {"&OTHER/&WenLog", "mnuWenLog", "WenLog"},
    {"&OTHER/AIRCO&TEC", "mnuTopNav", "AircotecTN", 0x80FF80},
    {"&GARMIN/&Setup", "mnuGarminSetup", "GarminSetup"},
    {"&Setup/&Options", "mnuOptions", "QV_Options"},
    {"&Setup/GP&X", "mnuGPXSetup", "GPXSetup"},
    {"&Setup/&KML", "menuKMLSetup", "KMLSetup"},
    {"&Setup/&Task/&Load", "mnuTaskLoad", "Select_Task_Dir"},
    {"&Setup/&Task/&Values", "mnuSetTaskValues", "TaskSetup"},
    {"&Setup/&Comp/&Create", "Define_Comp", "CompSetup"},
    {"&RACE/&Create Task XML Bulk File", "CreateRACE_Bulk_Data", "CreateRACE_Bulk_Data"},
    {"&RACE/&Reset Task XML Bulk file", "resetBulk", "resetBulk"},
    {"&RACE/&XML>PilNrID.csv", "xml_pid", "ReadXML"},
    {"&RACE/Race.mdb>pilnrid.csv", "createPIDfile", "Create_PilNrID_File"},
    {"&RACE/&TURNPOINT/RACE > SHELL3.csv", "mnuRACE2CSV", "RACE2CSV"},
    {"&RACE/&TURNPOINT/SHELL3.csv > RACE", "mnuCSV2RACE", "CSV2RACE"},
    {"&RACE/CreateXML&Task", "createXMLTask", "Create_Task_XML"},
    {"&RACE/&GAP>RACE", "mnuGAP2RACE", "GAP2RACE"},
    {"&RACE/CompXMLFile&Info", "CreateRACEXMLCOMPINFO", "Create_Comp_XML"},
    {"&Convert /&GARDOWN/&TRACK/&CSV>GARDOWN", "mnuTC2G", "Track_CSV_2_GD"},
    {"&Convert /&GARDOWN/&TRACK/&GARDOWN>CSV", "mnuTG2C", "GT2CSV"},
    {"&Convert /&GARDOWN/&WAYPOINT/&TASK>GARDOWN", "t2g", "Task2Gardown"},
    {"&Convert /&GARDOWN/&WAYPOINT/&CSV>GARDOWN", "mnuWC2G", "Waypoint_CSV_2_GD"},
    {"&Convert /&GARDOWN/&WAYPOINT/&GARDOWN>CSV", "mnuWG2C", "Waypoint_GD_2_CSV"},
    {"&Convert /&AIRCOTEC/&TRACK/&PWC>CSV", "mnuPWC", "Aircotec_pwc2csv"},
    {"&Convert /&AIRCOTEC/&TRACK/&TNC>CSV", "mnuTNC", "Aircotec_tnc2csv"},
    {"&Convert /&AIRCOTEC/&WAYPOINT/&CSV>TNC", "mnuWPTCSVTNC", "CSV2WPT"},
    {"&Convert /GP&X/&IGC>GPX", "mnuIGC2GPX", "IGC2GPX"},
    {"&Convert /GP&X/&CSV>GPX", "mnuCSV2GPX", "CSV2GPX"},
    {"&Convert /GP&X/&GPX>CSV", "mnuGPX2CSV", "GPX2CSV"},
    {"&Convert /GP&X/&Turnpoints", "mnuGPXturnpoints", "Export_Turnpoints_GPX"},
    {"&Convert /GP&X/T&ask>GPX", "mnuTasktoGPX", "Export_Task_GPX"},
    {"&Convert /GP&X/Task&2>GPX", "mnuTask2toGPX", "Export_Task2_GPX"},
    {"&Convert /&KML/&CSV>KML", "mnuCSV2KML", "CSV2KML"},
    {"&Convert /&KML/&IGC>KML", "mnuIGC2KML", "IGC2KML"},
    {"&Convert /&KML/T&urnpoints", "mnuTurnpoints2XML", "Export_Turnpoints_KML"},
    {"&Convert /&KML/&Task>KML", "mnuTask2KML", "Export_Task_KML"},
    {"&Convert /&KML/Task&2>KML", "mnuTask2toKML", "Export_Task2_KML"},
    {"&Convert /&IGC/IGC>&KML", "mnuIGCKML", "IGC2KML"},
    {"&Convert /&IGC/IGC>&WW", "mnuIGC2WW", "WORLDWIND"},
    {"&Convert /&IGC/&IGC>CSV", "mnuIGCCSV", "IGC2CSV"},
    {"&Convert /&IGC/&CSV>IGC", "mnuCSVIGC", "CSV2IGC"},
    {"&Convert /&OZI/&TRACK/&CSV>OZI", "mnuTCSV2OZI", "Track_CSV_2_OZI"},
    {"&Convert /&OZI/&TRACK/&OZI>CSV", "mnuTOZI2CSV", "Track_OZI_2_CSV"},
    {"&Convert /&OZI/&WAYPOINT/&OZI>CSV", "mnuWptOZI2CSV", "WPT_OZI_2_CSV"},
    {"&Convert /&OZI/&WAYPOINT/&CSV>OZI", "mnuWptCSV2OZI", "Waypoint_CSV_2_OZI"},
    {"&Convert /CO&MPE/&Waypoint/&WPT>CSV", "mnuWptCompe2CSV", "COMPE2QV_WPT"},
    {"&Convert /&Merge2D>3D", "mnuMerge2D3D", "TwoD2ThreeD"},
    {"&Convert /&AddAlti>ID", "mnuAddAlti", "AddAltitude"},
    {"&Convert /&WORLDWIND/&Turnpoints", "mnuTurnpoints2WW", "Export_Turnpoints_WW"},
    {"&Convert /&WORLDWIND/&CSV>WW", "mnuCSV2WW", "CSV2WW"},
    {"&Convert /&WORLDWIND/&IGC>WW", "mnuIGCWW", "WORLDWIND"},
    {"&Convert /&HTML", "mnuHTML", "HTMLForm"},
    {"Pin&Map", "mnuPinChart", "PinChart"},
    {"&PilotData", "mnuPilotData", "Cylinder"},
    {"&Help/&About", "mnuAbout", "About"},
    {"&Setup/&Task/&Create", "mnuTaskCreate", "Task_Create"}, // last: it unloads the task
};

// The entry reached from the menu bar by these captions.
QAction* Follow(QMenuBar* bar, const std::string& path) {
    // Goes down one menu level per caption. For "&OTHER/&MLR" it finds &OTHER in the bar, switches
    // to that submenu's actions, finds &MLR there and returns it. As "/" separates the levels, a
    // caption holding one could not be reached.
    const QStringList parts = QString::fromStdString(path).split('/');
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (const QString& caption : parts) {
        found = nullptr;
        for (QAction* a : actions)
            if (a->text() == caption) found = a;
        // A caption missing at its level ends the search, and the caller reports the path.
        if (!found) return nullptr;
        if (QMenu* sub = found->menu()) actions = sub->actions();
    }
    return found;
}

// A converter window with the operation the CSV>IGC entry calls.
class Csv2Igc_Window : public QWidget {
    Q_OBJECT
  public:
    // Counts the calls, so a test can tell one conversion from none or two.
    int converted = 0;
    // Q_INVOKABLE makes the method callable by name through the meta-object, without the caller
    // knowing this class. Because Q_OBJECT stands in a .cpp file, the .moc has to be included at
    // its end.
    Q_INVOKABLE void Convert_a_file() { ++converted; }
};

TEST(Menu, EveryEntryOpensItsWindowThroughTheHost) {
    Shell s;
    s.Copy_Comp();
    // A competition that uses RACE; the task's settings have the last word.
    Write_Ini_Value(s.dir.File("comp/TASK03/TASK.ini"), "COMP", "USE_RACE", "Y");
    // Both ini files have to be in place before Start, which loads the competition and its task
    // from them.
    s.Write_Ini(Shell::Qv_Ini(s.Comp(), "Y", "[RACE]\r\nRACEDBNAME=Race.mdb\r\n"));
    Csv2Igc_Window* csv2igc = nullptr;
    s.host.Register_Window(
        "CSV2IGC", [&csv2igc](Window_Context&, int) { return csv2igc = new Csv2Igc_Window; });
    s.Start();
    ASSERT_TRUE(s.state.Task_Loaded);
    // The captions RACE's entries take from the competition.
    EXPECT_TRUE(s.Enabled("mnuRACE"));

    for (const Entry& e : entries) {
        SCOPED_TRACE(e.control);
        QAction* a = Follow(s.main->menuBar(), e.path);
        // A failed ASSERT leaves the whole test, not just this row, so the rows after it are not
        // tried.
        ASSERT_NE(a, nullptr) << e.path;
        EXPECT_EQ(From_Q(a->objectName()), e.control);
        // trigger() does nothing on a disabled action, so this is checked first to tell a disabled
        // entry from one that opens the wrong window.
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        QWidget* w = s.host.Window(e.window);
        ASSERT_NE(w, nullptr) << e.window;
        EXPECT_TRUE(w->isVisible());
        // The colour has to reach three places: the shared state, the window just opened and the
        // main window.
        if (e.colour >= 0) {
            EXPECT_EQ(s.state.Instrument_Colour, e.colour);
            EXPECT_EQ(w->palette().color(QPalette::Window), Colour_Of(e.colour));
            EXPECT_EQ(s.main->palette().color(QPalette::Window), Colour_Of(e.colour));
        }
        // Without this a window left over from an earlier row could satisfy the lookup; WORLDWIND,
        // for one, is expected twice.
        s.host.Unload_All_Windows({});
        Flush_Events();
    }
    // The loop has unloaded the windows by now, so the pointer is compared with null and not
    // followed.
    ASSERT_NE(csv2igc, nullptr);
    // Checked once for the whole table: not one entry may have put up a message box.
    EXPECT_EQ(s.Messages(), std::vector<std::string>{});

    // The task editor from Task/Create starts without a task.
    EXPECT_FALSE(s.state.Task_Loaded);
    // Start loaded a task, so these zeros come from the table's last row.
    EXPECT_EQ(s.state.Task_Number, 0);
    EXPECT_EQ(s.state.Auto_Task, 0);
}

TEST(Menu, ConvertCsvToIgcCallsTheConverter) {
    Shell s;
    Csv2Igc_Window* csv2igc = nullptr;
    s.host.Register_Window(
        "CSV2IGC", [&csv2igc](Window_Context&, int) { return csv2igc = new Csv2Igc_Window; });
    // No competition is set up here, so the converter has to work without one.
    s.Start();
    s.Click("mnuCSVIGC");
    ASSERT_NE(csv2igc, nullptr);
    // Nothing has unloaded the window yet, so its counter can still be read. Opening the window
    // alone would leave it at 0.
    EXPECT_EQ(csv2igc->converted, 1);
}

TEST(Menu, WithoutACompetitionTheEntriesThatNeedOneRefuse) {
    Shell s;
    s.Write_Ini(Shell::Qv_Ini(s.Cwd(), "N"));
    s.Start();
    // A disabled entry, in contrast to mnuHTML below, which stays enabled and answers the click
    // with a message.
    EXPECT_FALSE(s.Enabled("mnuRACE")); // USE_RACE starts as "N"
    s.Click("mnuHTML");
    EXPECT_EQ(s.Messages(), std::vector<std::string>{" No Competition is loaded "});
    // The refusal comes before the window is made. With a competition loaded, the same entry opens
    // HTMLForm, as the table above expects.
    EXPECT_EQ(s.host.Window("HTMLForm"), nullptr);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}

#include "test_ui_menu.moc"
