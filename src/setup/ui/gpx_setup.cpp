#include "gpx_setup.h"

#include "core/settings.h"
#include "core/ui/qt_seams.h"
#include "setup/settings_saves.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

GPXSetup::GPXSetup(Program_State& state, Services& services, QWidget* parent)
    : Settings_Window(state, services, "GPXSetup", "GPX NASA WorldWind ", parent) {
    auto* crea_gpx = Tick("creaGPX", "Create GPX files",
                          "When enabled every GPS trackdownload creates GPX file");
    auto* start_ww = Tick("startWW", "Start WolrdWind",
                          "Start NASA WorlWind code, if installed, one a GPX track got created");
    auto* ww_exe = Box("WWexe", "C:\\Program Files\\NASA\\World Wind 1.3\\WorldWind.exe");
    auto* save = Button("SaveSettings", "", "Save these settings into the qv.ini file");
    auto* column = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(crea_gpx), static_cast<QWidget*>(start_ww),
                       static_cast<QWidget*>(ww_exe), static_cast<QWidget*>(save)})
        column->addWidget(w);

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
    connect(save, &QPushButton::clicked, this, [this, ww_exe] {
        if (Save_GPX_Setup(state_, services_, Text(ww_exe)) == Save_Result::Saved) close();
    });
    Form_Load();
}

void GPXSetup::Form_Load() {
    auto& s = state_;
    const auto result = Read_GPX_Settings(s, services_, s.Program_Ini_File);
    Report_Read_Failure(services_, result, s.Program_Ini_File);
    findChild<QPushButton*>("SaveSettings")->setText(To_Q(Save_Caption(s)));
    Fill(findChild<QCheckBox*>("creaGPX"), Ticked_When_Y(s.Create_GPX));
    Fill(findChild<QCheckBox*>("startWW"), Ticked_When_Y(s.Start_WorldWind));
    auto* ww_exe = findChild<QLineEdit*>("WWexe");
    Fill(ww_exe, s.WorldWind_Exe);
    ww_exe->setEnabled(Ticked_When_Y(s.Start_WorldWind));
}

} // namespace qv
