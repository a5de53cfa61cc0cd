#include "qv_options.h"

#include "core/numbers.h"
#include "core/ui/qt_seams.h"
#include "setup/settings_saves.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace qv {

namespace {

QWidget* Page(QWidget* parent, int index, const char* tooltip = nullptr) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString("picOptions(%1)").arg(index));
    if (tooltip) page->setToolTip(tooltip);
    return page;
}

} // namespace

QV_Options::QV_Options(Program_State& state, Services& services, QWidget* parent)
    : Settings_Window(state, services, "QV_Options", "Options", parent) {
    auto& s = state_;
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("tbsOptions");
    const char* const tabs[5][3] = {{"General", "General", "General Common defaults"},
                                    {"COMP", "COMP", "Competition"},
                                    {"RACE", "RACE", "RACE related"},
                                    {"KML", "KML", "Earth Google KML KMZ file creation"},
                                    {"NASA", "Nasa", "NASA World Wind related"}};
    for (int i = 0; i < 5; ++i) {
        tabs_->addTab(tabs[i][0]);
        tabs_->setTabData(i, tabs[i][1]);
        tabs_->setTabToolTip(i, tabs[i][2]);
    }

    // General
    pages_[0] = Page(this, 0);
    auto* defaults = new QGroupBox(" Defaults", pages_[0]);
    (new QVBoxLayout(pages_[0]))->addWidget(defaults);
    auto* tz_frame = Frame("Time Zone");
    auto* tz = Box("tz", "02", "South Africa is +2, required to adjust the GPS time to local time");
    (new QVBoxLayout(tz_frame))->addWidget(tz);
    auto* score_a_comp =
        Tick("ScoreaComp", "Score a Competition", "When ticked a competition has to be defined");
    auto* crea_gpx = Tick("creaGPX", "Create GPX files",
                          "When enabled every GPS trackdownload creates GPX file");
    auto* igcdir = Box("igcdir", "",
                       "Initial Directory for IGC data, in case the code is not used for scoring");
    auto* workdir = Box("workdir", "",
                        "this directory path keeps temporary files, initial GPS downloads before "
                        "they get renamed and "
                        "put into the competition directory");
    auto* general = new QGridLayout(defaults);
    general->addWidget(tz_frame, 0, 0);
    general->addWidget(score_a_comp, 0, 1);
    general->addWidget(crea_gpx, 1, 1);
    general->addWidget(Label("initial IGC default directory "), 2, 0);
    general->addWidget(igcdir, 2, 1);
    general->addWidget(Label("Local Working Directory"), 3, 0);
    general->addWidget(workdir, 3, 1);

    // COMP
    pages_[1] = Page(this, 1, "Provide Info required to score a Competition");
    auto* id_frame =
        Frame("Competition ID", nullptr,
              "Used inside the GPS to identify the Pilot, also used for the turnpoint file name");
    auto* cmpname = Box("cmpname", "",
                        "Maximum of 6 characters to identify the competition in the GPS. To make "
                        "sure Pilot numbers "
                        "from the GPS are unique for each competition");
    (new QVBoxLayout(id_frame))->addWidget(cmpname);
    auto* compdir = Box("compdir", "",
                        "this Directory Path points to the main competition directory. It can be a "
                        "shared drive on a "
                        "server. All tasks and track logs will be stored there.");
    auto* gps_frame =
        Frame("GPS Error", nullptr,
              "In the early days GPS used to have 40 meter errors. Nowadays use 0 error tolerance");
    auto* gpserror =
        Box("GPSerror", "",
            "Caters for GPS related errors, tolerance value, in km, make it 0.004 for 4m");
    (new QVBoxLayout(gps_frame))->addWidget(gpserror);
    auto* use_date =
        Tick("UseDate", "Use Date",
             "When enabled, GPS time stamps are checked for the correct date and time");
    auto* auto_frame = Frame("Auto Processing", nullptr, "Batch mode type processing");
    auto* ascore = Tick("ascore", "Auto Score",
                        "No confirmation to accept the score. The code will take the caluclated "
                        "score. Use that only "
                        "when you are sure all scores work out fine.");
    auto* ar = Tick("ar", "Auto Redo",
                    "Process all tracks in a pilotdata directory, one after the other. This is "
                    "used when the task "
                    "was defined wrong. And everyone has to be re-scored.");
    auto* am = Tick("am", "Auto Mode",
                    "Enable or disable self service mode. Speeds up the scoring. Activate it once "
                    "you got the code "
                    "and comp going and everything runs smooth.");
    auto* auto_column = new QVBoxLayout(auto_frame);
    auto_column->addWidget(ascore);
    auto_column->addWidget(ar);
    auto_column->addWidget(am);
    auto* check1 = Tick("Check1", "Use RACE",
                        "Tick if you plan to send the distance scores from QV to RACE. Either by "
                        "Bulk xml or direct "
                        "database  interface.");
    auto* comp = new QGridLayout(pages_[1]);
    comp->addWidget(id_frame, 0, 0);
    comp->addWidget(Label("Shared Competition Directory"), 1, 0);
    comp->addWidget(compdir, 1, 1);
    comp->addWidget(gps_frame, 2, 0);
    comp->addWidget(use_date, 2, 1);
    comp->addWidget(auto_frame, 3, 0);
    comp->addWidget(check1, 3, 1);

    // RACE
    pages_[2] = Page(this, 2, "In case you use RACE for scoring a Competition");
    Race_Block::Captions race_captions;
    race_captions.Frame = "RACE Defaults";
    race_ = new Race_Block(s, services_, race_captions, pages_[2]);
    (new QVBoxLayout(pages_[2]))->addWidget(race_);

    // KML
    pages_[3] = Page(this, 3);
    auto* kml_frame = new QGroupBox("Earth Google KML KMZ ", pages_[3]);
    kml_frame->setToolTip("If you want to use this code in combination with Google Earth");
    (new QVBoxLayout(pages_[3]))->addWidget(kml_frame);
    auto* crea_kml = Tick("creaKML", "Create KML/KMZ files",
                          "When enabled every GPS trackdownload creates a KML and a KMZ file");
    auto* start_eg = Tick(
        "startEG", "Start Earth Google",
        " Earth Google get started whena KML/KMZ file gets created. Requires Internet connection");
    auto* eg_exe = Box("EGexe", "C:\\Program Files\\Google\\Google Earth Plus\\GoogleEarth.exe");
    auto* kml = new QVBoxLayout(kml_frame);
    kml->addWidget(crea_kml);
    kml->addWidget(start_eg);
    kml->addWidget(eg_exe);

    // NASA
    pages_[4] = Page(this, 4);
    auto* nasa_frame = new QGroupBox("NASA World Wind", pages_[4]);
    nasa_frame->setToolTip("In case you want to use this code together with NASA World Wind");
    (new QVBoxLayout(pages_[4]))->addWidget(nasa_frame);
    auto* start_ww = Tick("startWW", "Start WorldWind",
                          "Start NASA WorlWind code, if installed, one a GPX track got created");
    auto* ww_exe = Box("WWexe", "C:\\Program Files\\NASA\\World Wind 1.3\\WorldWind.exe");
    auto* nasa = new QVBoxLayout(nasa_frame);
    nasa->addWidget(start_ww);
    nasa->addWidget(ww_exe);

    auto* save =
        Button("SaveSettings", Save_Caption(s), "Save these settings into the qv.ini file");
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs_);
    for (QWidget* page : pages_)
        column->addWidget(page);
    column->addWidget(save);

    // The rules; the shared boxes as in the competition settings window.
    Bind_Time_Zone_Box(tz);
    Bind_Flag(score_a_comp, s.Score_A_Comp);
    Bind_Directory_Box(igcdir, s.IGC_Directory);
    Bind_Directory_Box(workdir, s.Work_Directory);
    Bind_Comp_ID_Box(cmpname, save);
    Bind_Comp_Directory_Box(compdir);
    Bind_Real(gpserror, s.GPS_Error);
    Bind_Flag(use_date, s.Use_Date);
    Bind_Flag(ascore, s.Auto_Score);
    Bind_Flag(ar, s.Auto_Redo);
    Bind_Flag(am, s.Auto_Mode);
    // The COMP page's box applies the RACE page's rule; that page's own box
    // stays as it is.
    On_Click(check1, [this](bool on) { race_->Apply_Use_Race(on); });
    On_Click(crea_gpx, [this, start_ww, ww_exe](bool on) {
        Create_GPX_Clicked(state_, on);
        if (!on) {
            Fill(start_ww, false);
            ww_exe->setEnabled(false);
        }
    });
    On_Click(start_ww, [this, ww_exe](bool on) {
        state_.Start_WorldWind = Flag_From_Tick(on);
        ww_exe->setEnabled(on);
    });
    On_Typed(ww_exe, [this](const std::string& t) { state_.WorldWind_Exe = t; });
    On_Click(crea_kml, [this, start_eg, eg_exe](bool on) {
        Create_KML_Clicked(state_, on);
        if (!on) {
            Fill(start_eg, false);
            eg_exe->setEnabled(false);
        }
    });
    On_Click(start_eg, [this, eg_exe](bool on) {
        state_.Use_Earth_Google = Flag_From_Tick(on);
        eg_exe->setEnabled(on);
    });
    On_Typed(eg_exe, [this](const std::string& t) { state_.Earth_Google_Exe = t; });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { Show_Page(index); });
    connect(save, &QPushButton::clicked, this,
            [this, compdir] { Save_Options(state_, services_, Text(compdir)); });

    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Form_Load();
}

void QV_Options::Form_Load() {
    auto& s = state_;
    setFixedSize(400, 400);
    Read_Program_And_Comp_Settings(s, services_);
    Fill(findChild<QLineEdit*>("cmpname"), Comp_ID_Text());
    Fill(findChild<QLineEdit*>("compdir"), s.Comp_Directory);
    Fill(findChild<QLineEdit*>("workdir"), s.Work_Directory);
    Fill(findChild<QLineEdit*>("igcdir"), s.IGC_Directory);
    race_->Fill_From_State();
    findChild<QPushButton*>("SaveSettings")->setText(To_Q(Save_Caption(s)));
    Show_Page(0);
    Fill(findChild<QLineEdit*>("GPSerror"), Format_Double(s.GPS_Error));
    Fill(findChild<QCheckBox*>("UseDate"), Ticked_When_Y(s.Use_Date));
    Fill(findChild<QCheckBox*>("ScoreaComp"), Ticked_When_Y(s.Score_A_Comp));
    Fill(findChild<QCheckBox*>("am"), Ticked_When_Y(s.Auto_Mode));
    Fill(findChild<QCheckBox*>("ascore"), Ticked_When_Y(s.Auto_Score));
    Fill(findChild<QCheckBox*>("ar"), Ticked_When_Y(s.Auto_Redo));
    // The boxes without an opening step show the values held, so that what
    // the window shows is what is in force.
    Fill(findChild<QLineEdit*>("tz"), Time_Zone_Text(s.Time_Zone));
    Fill(findChild<QCheckBox*>("Check1"), Ticked_When_Y(s.Use_Race));
    Fill(findChild<QCheckBox*>("creaGPX"), Ticked_When_Y(s.Create_GPX));
    Fill(findChild<QCheckBox*>("startWW"), Ticked_When_Y(s.Start_WorldWind));
    Fill(findChild<QLineEdit*>("WWexe"), s.WorldWind_Exe);
    findChild<QLineEdit*>("WWexe")->setEnabled(Ticked_When_Y(s.Start_WorldWind));
    Fill(findChild<QCheckBox*>("creaKML"), Ticked_When_Y(s.Create_KML));
    Fill(findChild<QCheckBox*>("startEG"), Ticked_When_Y(s.Use_Earth_Google));
    Fill(findChild<QLineEdit*>("EGexe"), s.Earth_Google_Exe);
    findChild<QLineEdit*>("EGexe")->setEnabled(Ticked_When_Y(s.Use_Earth_Google));
}

void QV_Options::Show_Page(int index) {
    for (int i = 0; i < 5; ++i) {
        pages_[i]->setEnabled(i == index);
        pages_[i]->setVisible(i == index);
    }
}

bool QV_Options::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count());
            return true;
        }
    }
    return Settings_Window::eventFilter(watched, event);
}

} // namespace qv
