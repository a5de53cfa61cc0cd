// GPXSetup, "GPX NASA WorldWind ": whether GPX files are written and where
// NASA World Wind lies, saved into [GPX] of qv.ini.
#pragma once

#include "setup/ui/settings_widgets.h"

namespace qv {

class GPXSetup : public Settings_Window {
    Q_OBJECT
  public:
    GPXSetup(Program_State& state, Services& services, QWidget* parent = nullptr);

  private:
    void Form_Load(const Export_Switches& switches);
};

} // namespace qv
