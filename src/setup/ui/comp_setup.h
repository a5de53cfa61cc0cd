// CompSetup, "General Competition Settings": the competition's id and
// folders, time zone, date check, GPS error, batch switches and RACE link,
// saved into qv.ini and the competition settings copy.
#pragma once

#include "setup/settings_saves.h"
#include "setup/ui/settings_widgets.h"

namespace qv {

class CompSetup : public Settings_Window {
    Q_OBJECT
  public:
    CompSetup(Program_State& state, Services& services, Setup_Links links,
              QWidget* parent = nullptr);

  private:
    void Form_Load();
    void SaveSettings_Click();

    Setup_Links links_;
    Race_Block* race_ = nullptr;
};

} // namespace qv
