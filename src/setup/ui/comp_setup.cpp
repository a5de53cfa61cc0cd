#include "comp_setup.h"

#include "core/numbers.h"
#include "core/ui/qt_seams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

CompSetup::CompSetup(Program_State& state, Services& services, Setup_Links links, QWidget* parent)
    : Settings_Window(state, services, "CompSetup", "General Competition Settings", parent),
      links_(links) {
    auto& s = state_;
    auto* id_frame =
        Frame("Competition ID", nullptr,
              "Used inside the GPS to identify the Pilot, also used for the turnpoint file name");
    auto* cmpname = Box("cmpname", "",
                        "Maximum of 6 characters to identify the competition in the GPS. To make "
                        "sure Pilot numbers "
                        "from the GPS are unique for each competition");
    (new QVBoxLayout(id_frame))->addWidget(cmpname);

    auto* dir_frame = Frame("", nullptr, "Here you define where you store your files");
    auto* compdir = Box("compdir", "",
                        "this Directory Path points to the main competition directory. It can be a "
                        "shared drive on a "
                        "server. All tasks and track logs will be stored there.");
    auto* workdir = Box("workdir", "",
                        "this directory path keeps temporary files, initial GPS downloads before "
                        "they get renamed and "
                        "put into the competition directory");
    auto* igcdir = Box("igcdir", "",
                       "Initial Directory for IGC data, in case the code is not used for scoring");
    auto* dir_grid = new QGridLayout(dir_frame);
    dir_grid->addWidget(Label("Shared Competition Directory"), 0, 0);
    dir_grid->addWidget(compdir, 0, 1);
    dir_grid->addWidget(Label("This directory must exist"), 0, 2);
    dir_grid->addWidget(Label("Local Working Directory"), 1, 0);
    dir_grid->addWidget(workdir, 1, 1);
    dir_grid->addWidget(Label("initial IGC default directory "), 2, 0);
    dir_grid->addWidget(igcdir, 2, 1);

    auto* tz_frame = Frame("Time Zone");
    auto* tz = Box("tz", "02", "South Africa is +2, required to adjust the GPS time to local time");
    (new QVBoxLayout(tz_frame))->addWidget(tz);
    auto* use_date =
        Tick("UseDate", "Use Date",
             "When enabled, GPS time stamps are checked for the correct date and time");
    auto* gps_frame =
        Frame("GPS Error", nullptr,
              "In the early days GPS used to have 40 meter errors. Nowadays use 0 error tolerance");
    auto* gpserror =
        Box("GPSerror", "",
            "Caters for GPS related errors, tolerance value, in km, make it 0.004 for 4m");
    (new QVBoxLayout(gps_frame))->addWidget(gpserror);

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

    race_ = new Race_Block(s, services_, Race_Block::Captions{}, this);
    auto* save =
        Button("SaveSettings", Save_Caption(s), "Save these settings into the qv.ini file");

    auto* grid = new QGridLayout(this);
    grid->addWidget(id_frame, 0, 0);
    grid->addWidget(tz_frame, 0, 1);
    grid->addWidget(dir_frame, 1, 0, 1, 2);
    grid->addWidget(use_date, 2, 0);
    grid->addWidget(gps_frame, 2, 1);
    grid->addWidget(auto_frame, 3, 0);
    grid->addWidget(race_, 3, 1);
    grid->addWidget(save, 4, 0, 1, 2);

    Bind_Comp_ID_Box(cmpname, save);
    Bind_Comp_Directory_Box(compdir);
    Bind_Directory_Box(workdir, s.Work_Directory);
    Bind_Directory_Box(igcdir, s.IGC_Directory);
    Bind_Time_Zone_Box(tz);
    Bind_Flag(use_date, s.Use_Date);
    Bind_Real(gpserror, s.GPS_Error);
    Bind_Flag(ascore, s.Auto_Score);
    Bind_Flag(ar, s.Auto_Redo);
    Bind_Flag(am, s.Auto_Mode);
    connect(save, &QPushButton::clicked, this, [this] { SaveSettings_Click(); });

    Form_Load();
}

void CompSetup::Form_Load() {
    auto& s = state_;
    Read_Program_And_Comp_Settings(s, services_);
    Fill(findChild<QLineEdit*>("tz"), Time_Zone_Text(s.Time_Zone));
    Fill(findChild<QLineEdit*>("cmpname"), Comp_ID_Text());
    Fill(findChild<QLineEdit*>("compdir"), s.Comp_Directory);
    Fill(findChild<QLineEdit*>("workdir"), s.Work_Directory);
    Fill(findChild<QLineEdit*>("igcdir"), s.IGC_Directory);
    findChild<QPushButton*>("SaveSettings")->setText(To_Q(Save_Caption_Long(s)));
    Fill(findChild<QCheckBox*>("am"), Ticked_When_Y(s.Auto_Mode));
    Fill(findChild<QCheckBox*>("ascore"), Ticked_When_Y(s.Auto_Score));
    Fill(findChild<QCheckBox*>("ar"), Ticked_When_Y(s.Auto_Redo));
    race_->Fill_From_State();
    Fill(findChild<QLineEdit*>("GPSerror"), Format_Double(s.GPS_Error));
    Fill(findChild<QCheckBox*>("UseDate"), Ticked_When_Y(s.Use_Date));
}

void CompSetup::SaveSettings_Click() {
    const std::string compdir = Text(findChild<QLineEdit*>("compdir"));
    if (Save_Comp_Setup(state_, services_, links_, compdir) == Save_Result::Saved) close();
}

} // namespace qv
