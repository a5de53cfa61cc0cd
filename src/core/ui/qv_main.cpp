/*
 * Builds the main window and its menu tree, and turns each menu choice into a window opened by
 * name through the window host. Most entries go straight to Show, which colours and opens the
 * window; the ones that need a loaded task or competition, a file or some preparation have click
 * handlers that check the shared Program_State first. Entries carry object names, and Enable_Menu
 * and Set_Menu_Caption find them again by those names, so the menu has to exist before the
 * start-up load runs. Failures and refusals end in Tell, which shows them through the prompter.
 * Closing the window unloads the others and then signals the end of the program.
 */
#include "qv_main.h"

#include "about.h"
#include "core/files.h"
#include "core/ui/screen_place.h"
#include "select_task_dir.h"
#include "splash.h"

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

#include <exception>

namespace qv {

// The context is kept by reference and used again in the destructor, so it must outlive the
// window.
QV_Main::QV_Main(Window_Context& context, List_Widget_Message_List& list,
                 const std::string& program_directory, const std::string& current_directory,
                 QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName("QV_Main");
    setWindowTitle(QString("Welcome to ") + Program_Title);
    setWindowIcon(Program_Icon());
    lstTask_ = new QListWidget(this);
    lstTask_->setObjectName("lstTask");
    setCentralWidget(lstTask_);
    // Bound before the load below, so that lines the start-up adds to this list have a box to go
    // to.
    list.Bind(lstTask_);
    Build_Menu();
    resize(720, 520);
    // Comes after the resize because the centring uses the window's size: with no side margins, a
    // 720 wide window on a 1920 wide free area lands 600 from its left edge.
    Place_On_Screen(this);

    // The host and the services learn of this window before the load, which is handed the same
    // state and services and may reach the window through them.
    context_.host.Set_Main_Window(this);
    context_.services.main_window = this;
    // Comes last: the load receives this window as an object to call back, and a menu lookup made
    // before Build_Menu would find no entry and do nothing.
    Main_Window_Load(context_.state, context_.services, *this, program_directory,
                     current_directory);
}

QV_Main::~QV_Main() {
    // Cleared only while it still points here, so a window registered later keeps its place.
    if (context_.services.main_window == this) context_.services.main_window = nullptr;
}

// The menu and its action get the same name. A lookup for a QAction of that name therefore finds
// the submenu's entry, and enabling or renaming a submenu works as for a plain entry. The parent
// is a plain QWidget so that both the menu bar and another menu fit.
QMenu* QV_Main::Sub(QWidget* parent, const char* caption, const char* name) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    parent->addAction(menu->menuAction());
    return menu;
}

QAction* QV_Main::Entry(QWidget* menu, const char* caption, const char* name,
                        std::function<void()> handler) {
    // The action is a child of the window, not of its menu, and Menu_Entry searches the window's
    // children. Qt copies the caption and the name, so the caller's strings may be temporary, as
    // in the Garmin loop.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

// The handler keeps the window name as a bare pointer and reads it at each click, so pass a string
// literal or other text that lives as long as the menu. A colour of -1 leaves the colours as they
// are.
QAction* QV_Main::Shows(QWidget* menu, const char* caption, const char* name, const char* window,
                        Long colour) {
    return Entry(menu, caption, name, [this, window, colour] { Show(window, colour); });
}

// The third argument of each call is the lookup key. Changing one silently cuts off callers of
// Enable_Menu and Set_Menu_Caption that use the old name; captions can change freely.
void QV_Main::Build_Menu() {
    QMenuBar* bar = menuBar();
    Shows(bar, "&Wizard", "mnuWizard", "WizardMain");

    QMenu* other = Sub(bar, "&OTHER", "mnuOTHER");
    Shows(other, "&IGC", "mnyIGC", "IGC2CSV", 0x808080);
    QMenu* brauniger = Sub(other, "&BRAUNIGER", "mnuBRAUNIGER");
    Shows(brauniger, "&COMPETINO", "mnuCompetino", "Competino", 0xC0F0EE);
    Shows(brauniger, "&TRK_ONLY", "mnuTRKONLY", "Competino2");
    brauniger->addSeparator();
    Shows(brauniger, "I&QCOMPEO", "mnuCOMPEO", "Compeo", 0xC0E0FF);
    Shows(brauniger, "TRK_&ONLY", "mnuCOMPEOTRK", "Compeo2");
    brauniger->addSeparator();
    Shows(brauniger, "GALILEO", "mnuGalileo", "Galileo", 0xCEE0FF);
    Shows(other, "&LOG_IT", "mnuLog_It", "LogIt");
    Shows(other, "M&AGELLAN", "mnuMagellan", "Magellan");
    Shows(other, "MA&XLOGGER", "mnuMaxLoger", "MaxLogger");
    Shows(other, "&MLR", "mnuMLR", "MLR", 0xFFC0FF);
    Shows(other, "&WenLog", "mnuWenLog", "WenLog");
    Shows(other, "AIRCO&TEC", "mnuTopNav", "AircotecTN", 0x80FF80);

    QMenu* garmin = Sub(bar, "&GARMIN", "mnuGARMIN");
    // Captions count from 1 and names from 0: i = 0 gives "Garmin1" named "mnuGarmin08(0)", and i
    // = 8 gives "Garmin9" named "mnuGarmin08(8)".
    for (int i = 0; i < 9; ++i) {
        const std::string caption = "Garmin" + std::to_string(i + 1);
        const std::string name = "mnuGarmin08(" + std::to_string(i) + ")";
        QAction* a =
            Entry(garmin, caption.c_str(), name.c_str(), [this, i] { mnuGarmin08_Click(i); });
        // Starts greyed; Enable_Menu("mnuGarmin08", true, 0) would switch on the first one.
        a->setEnabled(false);
    }
    garmin->addSeparator();
    Shows(garmin, "&Setup", "mnuGarminSetup", "GarminSetup");

    Entry(bar, "&PilotData", "mnuPilotData", [this] { mnuPilotData_Click(); })->setEnabled(false);

    QMenu* setup = Sub(bar, "&Setup", "mnuSetup");
    Shows(setup, "&Options", "mnuOptions", "QV_Options");
    Shows(setup, "GP&X", "mnuGPXSetup", "GPXSetup");
    Shows(setup, "&KML", "menuKMLSetup", "KMLSetup");
    QMenu* task = Sub(setup, "&Task", "mnuTask");
    Entry(task, "&Info", "mnuInfo", [this] { mnuInfo_Click(); });
    Shows(task, "&Load", "mnuTaskLoad", "Select_Task_Dir");
    QAction* draw = Shows(task, "&Draw", "mnuTaskDraw", "Task_Draw");
    // Hidden as well as disabled, so Enable_Menu alone does not bring it into view.
    draw->setVisible(false);
    draw->setEnabled(false);
    Shows(task, "&Values", "mnuSetTaskValues", "TaskSetup");
    Entry(task, "&Modify", "mnuTaskModify", [this] { mnuTaskModify_Click(); });
    Entry(task, "&Create", "mnuTaskCreate", [this] { mnuTaskCreate_Click(); });
    QMenu* comp = Sub(setup, "&Comp", "mnuComp");
    Shows(comp, "&Create", "Define_Comp", "CompSetup");
    Entry(comp, "&Load", "Load_Comp", [this] { Load_Comp_Click(); });

    Shows(bar, "Pin&Map", "mnuPinChart", "PinChart")->setEnabled(false);

    QMenu* race = Sub(bar, "&RACE", "mnuRACE");
    Shows(race, "&Create Task XML Bulk File", "CreateRACE_Bulk_Data", "CreateRACE_Bulk_Data");
    Shows(race, "&Reset Task XML Bulk file", "resetBulk", "resetBulk");
    Shows(race, "&XML>PilNrID.csv", "xml_pid", "ReadXML");
    Shows(race, "&DB>Pilot_ID", "createPIDfile", "Create_PilNrID_File");
    QMenu* turnpoint = Sub(race, "&TURNPOINT", "mnuTURNPOINT");
    Shows(turnpoint, "&RACE>Comp_ID.CSV", "mnuRACE2CSV", "RACE2CSV");
    Shows(turnpoint, "&Comp_ID.csv>RACE", "mnuCSV2RACE", "CSV2RACE");
    Shows(race, "CreateXML&Task", "createXMLTask", "Create_Task_XML");
    Shows(race, "&GAP>RACE", "mnuGAP2RACE", "GAP2RACE");
    Shows(race, "CompXMLFile&Info", "CreateRACEXMLCOMPINFO", "Create_Comp_XML");

    QMenu* convert = Sub(bar, "&Convert ", "mnuConvert");
    QMenu* gardown = Sub(convert, "&GARDOWN", "mnuConvertGARDOWN");
    QMenu* gd_track = Sub(gardown, "&TRACK", "mnuConvertGARDOWNTRACK");
    Shows(gd_track, "&CSV>GARDOWN", "mnuTC2G", "Track_CSV_2_GD");
    Shows(gd_track, "&GARDOWN>CSV", "mnuTG2C", "GT2CSV");
    QMenu* gd_waypoint = Sub(gardown, "&WAYPOINT", "mnuConvertGARDOWNWAYPOINT");
    Shows(gd_waypoint, "&TASK>GARDOWN", "t2g", "Task2Gardown");
    Shows(gd_waypoint, "&CSV>GARDOWN", "mnuWC2G", "Waypoint_CSV_2_GD");
    Shows(gd_waypoint, "&GARDOWN>CSV", "mnuWG2C", "Waypoint_GD_2_CSV");
    QMenu* aircotec = Sub(convert, "&AIRCOTEC", "mnuConvertAIRCOTEC");
    QMenu* ac_track = Sub(aircotec, "&TRACK", "mnuConvertAIRCOTECTRACK");
    Shows(ac_track, "&PWC>CSV", "mnuPWC", "Aircotec_pwc2csv");
    Shows(ac_track, "&TNC>CSV", "mnuTNC", "Aircotec_tnc2csv");
    QMenu* ac_waypoint = Sub(aircotec, "&WAYPOINT", "mnuConvertAIRCOTECWAYPOINT");
    Shows(ac_waypoint, "&CSV>TNC", "mnuWPTCSVTNC", "CSV2WPT");
    QMenu* gpx = Sub(convert, "GP&X", "mnuConvertGPX");
    Shows(gpx, "&IGC>GPX", "mnuIGC2GPX", "IGC2GPX");
    Shows(gpx, "&CSV>GPX", "mnuCSV2GPX", "CSV2GPX");
    Shows(gpx, "&GPX>CSV", "mnuGPX2CSV", "GPX2CSV");
    Shows(gpx, "&Turnpoints", "mnuGPXturnpoints", "Export_Turnpoints_GPX");
    Shows(gpx, "T&ask>GPX", "mnuTasktoGPX", "Export_Task_GPX");
    Shows(gpx, "Task&2>GPX", "mnuTask2toGPX", "Export_Task2_GPX");
    QMenu* kml = Sub(convert, "&KML", "mnuConvertKML");
    Shows(kml, "&CSV>KML", "mnuCSV2KML", "CSV2KML");
    Shows(kml, "&IGC>KML", "mnuIGC2KML", "IGC2KML");
    Shows(kml, "T&urnpoints", "mnuTurnpoints2XML", "Export_Turnpoints_KML");
    Shows(kml, "&Task>KML", "mnuTask2KML", "Export_Task_KML");
    Shows(kml, "Task&2>KML", "mnuTask2toKML", "Export_Task2_KML");
    QMenu* igc = Sub(convert, "&IGC", "mnuConvertIGC");
    // The same window is also reached from the KML menu; the two entries have different names so
    // that each can be looked up by itself.
    Shows(igc, "IGC>&KML", "mnuIGCKML", "IGC2KML");
    Shows(igc, "IGC>&WW", "mnuIGC2WW", "WORLDWIND");
    Shows(igc, "&IGC>CSV", "mnuIGCCSV", "IGC2CSV");
    Entry(igc, "&CSV>IGC", "mnuCSVIGC", [this] { mnuCSVIGC_Click(); });
    QMenu* ozi = Sub(convert, "&OZI", "mnuConvertOZI");
    QMenu* ozi_track = Sub(ozi, "&TRACK", "mnuConvertOZITRACK");
    Shows(ozi_track, "&CSV>OZI", "mnuTCSV2OZI", "Track_CSV_2_OZI");
    Shows(ozi_track, "&OZI>CSV", "mnuTOZI2CSV", "Track_OZI_2_CSV");
    QMenu* ozi_waypoint = Sub(ozi, "&WAYPOINT", "mnuConvertOZIWAYPOINT");
    Shows(ozi_waypoint, "&OZI>CSV", "mnuWptOZI2CSV", "WPT_OZI_2_CSV");
    Shows(ozi_waypoint, "&CSV>OZI", "mnuWptCSV2OZI", "Waypoint_CSV_2_OZI");
    QMenu* compe = Sub(convert, "CO&MPE", "mnuConvertCOMPE");
    QMenu* compe_waypoint = Sub(compe, "&Waypoint", "mnuConvertCOMPEWaypoint");
    Shows(compe_waypoint, "&WPT>CSV", "mnuWptCompe2CSV", "COMPE2QV_WPT");
    Shows(convert, "&Merge2D>3D", "mnuMerge2D3D", "TwoD2ThreeD");
    Shows(convert, "&AddAlti>ID", "mnuAddAlti", "AddAltitude");
    QMenu* worldwind = Sub(convert, "&WORLDWIND", "mnuConvertWORLDWIND");
    Shows(worldwind, "&Turnpoints", "mnuTurnpoints2WW", "Export_Turnpoints_WW");
    Shows(worldwind, "&CSV>WW", "mnuCSV2WW", "CSV2WW");
    Shows(worldwind, "&IGC>WW", "mnuIGCWW", "WORLDWIND");
    Entry(convert, "&HTML", "mnuHTML", [this] { mnuHTML_Click(); });

    QMenu* help = Sub(bar, "&Help", "mnuHelp");
    Entry(help, "&Help", "HelpDoc", [this] { HelpDoc_Click(); })->setShortcut(Qt::Key_F1);
    Entry(help, "&About", "mnuAbout", [this] { mnuAbout_Click(); });

    // Goes through close(), so leaving by the menu runs the same closeEvent as the window's own
    // close button.
    Entry(bar, "E&xit", "mnuExit", [this] { close(); });
}

QAction* QV_Main::Menu_Entry(const std::string& name, int index) const {
    // A negative index means a plain name; otherwise "mnuGarmin08" with 3 becomes
    // "mnuGarmin08(3)". The result is null when no action has that name.
    const std::string full = index < 0 ? name : name + "(" + std::to_string(index) + ")";
    return findChild<QAction*>(To_Q(full));
}

void QV_Main::Set_Caption(const std::string& caption) {
    // A caption may name a path, so it is converted as a message; menu captions are converted as
    // Latin-1 text.
    setWindowTitle(Message_To_Q(caption));
}

void QV_Main::Enable_Menu(const std::string& name, bool enabled, int index) {
    // An unknown name is ignored without a word, so a mistyped one shows up only as an entry that
    // does not change.
    if (QAction* a = Menu_Entry(name, index)) a->setEnabled(enabled);
}

void QV_Main::Set_Menu_Caption(const std::string& name, const std::string& caption) {
    if (QAction* a = Menu_Entry(name)) a->setText(To_Q(caption));
}

void QV_Main::Point_Task_Chooser(const std::string& directory) {
    QWidget* w = context_.host.Load_Window("Select_Task_Dir");
    // The cast gives null for a missing window or one of another type, and the path is then not
    // set.
    if (auto* chooser = qobject_cast<Select_Task_Dir*>(w)) chooser->Set_Path(directory);
}

void QV_Main::Show_Task_Load(const Task_Load_Result& result) {
    // The qualifier is needed: inside the class the plain name means this method, which hides the
    // free function.
    qv::Show_Task_Load(context_, result);
}

void QV_Main::Tell(const std::string& text) {
    // Without a prompter the text is dropped, so callers need no check of their own.
    if (context_.services.prompter)
        context_.services.prompter->Message_Box(text, Buttons::OK, "QV");
}

void QV_Main::Set_Instrument_Colour(Long colour) {
    // The colour is stored as well as painted, so code that reads the state later sees the
    // instrument chosen last.
    context_.state.Instrument_Colour = colour;
    Set_Back_Colour(this, colour);
}

// The colour goes into the state and onto this window before the other one opens, so a window that
// reads it while loading gets the new value; the opened window is painted afterwards. If opening
// throws a std::exception the operator is told and the program goes on, with the new colour still
// in the state.
void QV_Main::Show(const std::string& window, Long colour, int argument) {
    if (colour >= 0) Set_Instrument_Colour(colour);
    try {
        QWidget* w = context_.host.Open_Window(window, argument);
        if (colour >= 0) Set_Back_Colour(w, colour);
    } catch (const std::exception&) {
        Tell(" Can not open " + window);
    }
}

void QV_Main::mnuGarmin08_Click(int index) {
    static constexpr Long colours[] = {Button_Face_Colour, 0x80FFFF, 0xFFC0FF};
    // The first three entries have a colour of their own: index 2 gives 0xFFC0FF, while index 5
    // gives -1 and changes no colour. The index also goes to the window as its argument.
    Show("GARMIN", index < 3 ? colours[index] : -1, index);
}

void QV_Main::mnuPilotData_Click() {
    Program_State& s = context_.state;
    // Checked here too, because the entry's enabled state is set by name from elsewhere and is not
    // tied to Task_Loaded.
    if (!s.Task_Loaded) {
        Tell(" First got to Setup / Task / Load ");
        return;
    }
    s.Current_Pilot.Pilot_Number = 0;
    // The flag is up only while the scoring window is being opened; it is lowered both after
    // success and after a caught failure.
    s.Load_Failed = True_Flag;
    try {
        // "H" opens HandTowScore; every other competition type opens Cylinder.
        context_.host.Show_Window(s.Comp_Type == "H" ? "HandTowScore" : "Cylinder");
        s.Load_Failed = False_Flag;
    } catch (const std::exception&) {
        s.Load_Failed = False_Flag;
        Tell(" mnuPilotData selected \r\n can not load cylinder scoring");
    }
}

void QV_Main::mnuInfo_Click() {
    if (context_.state.Task_Loaded)
        Show("Task_Info");
    else
        Tell("no Task loaded yet, first load a task to see any info ");
}

void QV_Main::mnuTaskModify_Click() {
    // Both windows are unloaded before the check, so they go even when no task is loaded and only
    // the message follows.
    context_.host.Unload_Window("Task_Info");
    context_.host.Unload_Window("Select_Task_Dir");
    if (context_.state.Task_Loaded)
        Show("Task_Create");
    else
        Tell("No task loaded to modify, either load one or use Task/Create");
}

void QV_Main::mnuTaskCreate_Click() {
    Program_State& s = context_.state;
    // The defaults, the unloading and the cleared flags all come before Show, so Task_Create opens
    // on an empty task and not on the one loaded before.
    Reset_Task_Defaults(s);
    context_.host.Unload_Window("Task_Info");
    context_.host.Unload_Window("Select_Task_Dir");
    s.Auto_Task = 0;
    s.Task_Loaded = False_Flag;
    s.Task_Number = 0;
    Show("Task_Create");
}

void QV_Main::Load_Comp_Click() {
    if (!context_.services.prompter) return;
    const auto chosen = context_.services.prompter->Open_File(
        "", Comp_Copies_Directory(context_.state), " INI Files|*.ini");
    // A cancelled choice and an empty name both leave the current settings untouched.
    if (!chosen || chosen->empty()) return;
    Load_Comp_Settings_Copy(context_.state, context_.services, *this, *chosen);
}

void QV_Main::mnuCSVIGC_Click() {
    Show("CSV2IGC");
    QWidget* w = context_.host.Window("CSV2IGC");
    // Show reports a failed opening and returns normally, so the window may be missing here. The
    // method is looked up by its full signature first, since the call below goes by name at run
    // time and works only for a slot or invokable method.
    if (w && w->metaObject()->indexOfMethod("Convert_a_file()") >= 0)
        QMetaObject::invokeMethod(w, "Convert_a_file");
}

void QV_Main::mnuHTML_Click() {
    if (context_.state.Comp_Loaded)
        Show("HTMLForm");
    else
        Tell(" No Competition is loaded ");
}

void QV_Main::HelpDoc_Click() {
    // F1 never does nothing: without the help file the operator is told so.
    const std::string help = Help_File_Path(context_.state.Program_Directory);
    // Tested in this order: the file exists, there is a launcher, the launcher opened it. The
    // first that fails leads to the message below.
    if (Is_File(help) && context_.services.launcher &&
        context_.services.launcher->Open_Document(help))
        return;
    Tell(" The help file " + help + " is not there, or no help viewer could show it ");
}

void QV_Main::mnuAbout_Click() {
    Show("About");
}

void QV_Main::closeEvent(QCloseEvent* event) {
    // Set before the unloading, so a further close event, even one that arrives during it, does
    // not start it again.
    if (!closing_) {
        closing_ = true;
        try {
            context_.host.Unload_All_Windows(Exit_Unload_Order());
        } catch (...) {
        }
    }
    event->accept();
    emit Program_Ends();
}

} // namespace qv
