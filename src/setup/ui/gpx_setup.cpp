/*
 * Shows the GPX and World Wind switches in a window of their own; the shared base class builds,
 * binds and saves them, and Form_Load fills them from the ini file.
 */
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
    const Export_Switches switches = Make_GPX_Switches("Start WolrdWind");
    Lay_Out_Export_Window(switches, [this](const std::string& exe) {
        return Save_GPX_Setup(state_, services_, exe);
    });
    Form_Load(switches);
}

void GPXSetup::Form_Load(const Export_Switches& switches) {
    auto& s = state_;
    // The read precedes the fill, which copies what state_ holds by then.
    Report_Read_Failure(services_, Read_GPX_Settings(s, services_, s.Program_Ini_File),
                        s.Program_Ini_File);
    Fill_Export_Switches(switches, Ticked_When_Y(s.Create_GPX), Ticked_When_Y(s.Start_WorldWind),
                         s.WorldWind_Exe);
}

} // namespace qv
