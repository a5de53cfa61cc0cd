// KMLSetup, "Earth Google KML Setup": whether KML and KMZ files are written
// and Google Earth started on them, saved into [KML] of qv.ini.
#pragma once

#include "setup/ui/settings_widgets.h"

namespace qv {

class KMLSetup : public Settings_Window {
    Q_OBJECT
  public:
    KMLSetup(Program_State& state, Services& services, QWidget* parent = nullptr);

  private:
    void Form_Load(const Export_Switches& switches);
};

} // namespace qv
