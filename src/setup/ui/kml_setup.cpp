#include "kml_setup.h"

#include "core/settings.h"
#include "core/ui/qt_seams.h"
#include "setup/settings_saves.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

KMLSetup::KMLSetup(Program_State& state, Services& services, QWidget* parent)
    : Settings_Window(state, services, "KMLSetup", "Earth Google KML Setup", parent) {
    auto* crea_kml = Tick("creaKML", "Create KML/KMZ files",
                          "When enabled every GPS trackdownload creates a KML and a KMZ file");
    auto* start_eg = Tick(
        "startEG", "Start Earth Google",
        " Earth Google get started whena KML/KMZ file gets created. Requires Internet connection");
    auto* eg_exe = Box("EGexe", "C:\\Program Files\\Google\\Google Earth Plus\\GoogleEarth.exe");
    auto* save = Button("SaveSettings", "", "Save these settings into the qv.ini file");
    auto* column = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(crea_kml), static_cast<QWidget*>(start_eg),
                       static_cast<QWidget*>(eg_exe), static_cast<QWidget*>(save)})
        column->addWidget(w);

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
    connect(save, &QPushButton::clicked, this, [this, eg_exe] {
        if (Save_KML_Setup(state_, services_, Text(eg_exe)) == Save_Result::Saved) close();
    });
    Form_Load();
}

void KMLSetup::Form_Load() {
    auto& s = state_;
    findChild<QPushButton*>("SaveSettings")->setText(To_Q(Save_Caption(s)));
    const auto result = Read_KML_Settings(s, services_, s.Program_Ini_File);
    Report_Read_Failure(services_, result, s.Program_Ini_File);
    // Each box shows its own switch; the path box the path now held, so a
    // save keeps the path read from qv.ini.
    Fill(findChild<QCheckBox*>("creaKML"), Ticked_When_Y(s.Create_KML));
    Fill(findChild<QCheckBox*>("startEG"), Ticked_When_Y(s.Use_Earth_Google));
    auto* eg_exe = findChild<QLineEdit*>("EGexe");
    Fill(eg_exe, s.Earth_Google_Exe);
    eg_exe->setEnabled(Ticked_When_Y(s.Use_Earth_Google));
}

} // namespace qv
