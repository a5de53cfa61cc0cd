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
    // The path box is read only by Save.
    const Export_Switches switches = Make_KML_Switches(false);
    Lay_Out_Export_Window(switches, [this](const std::string& exe) {
        return Save_KML_Setup(state_, services_, exe);
    });
    Form_Load(switches);
}

void KMLSetup::Form_Load(const Export_Switches& switches) {
    auto& s = state_;
    Report_Read_Failure(services_, Read_KML_Settings(s, services_, s.Program_Ini_File),
                        s.Program_Ini_File);
    // Each box shows its own switch, and the path box the path read, so a
    // save keeps the path that qv.ini holds.
    Fill_Export_Switches(switches, Ticked_When_Y(s.Create_KML), Ticked_When_Y(s.Use_Earth_Google),
                         s.Earth_Google_Exe);
}

} // namespace qv
