// QV_Options, "Options": the program's settings on five tabbed pages
// (General, COMP, RACE, KML, NASA). Save writes the competition and program
// settings into qv.ini and the competition settings copy and stays open.
#pragma once

#include "setup/ui/settings_widgets.h"

class QTabBar;

namespace qv {

class QV_Options : public Settings_Window {
    Q_OBJECT
  public:
    QV_Options(Program_State& state, Services& services, QWidget* parent = nullptr);

  protected:
    // The window sees key presses before its controls: Ctrl+Tab moves to the
    // next tab, from the last one to the first.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load(const Export_Switches& gpx, const Export_Switches& kml);
    void Show_Page(int index);

    QTabBar* tabs_ = nullptr;
    QWidget* pages_[5] = {};
    Race_Block* race_ = nullptr;
};

} // namespace qv
