// The MLR window MLR (back colour 0xFFC0FF): rapid track download to
// scoring with the pilot from the identification waypoint, the waypoint
// list download, the turnpoint and pilot-ID uploads, the identity test
// requests, and the [MLR] port settings.
#pragma once

#include "logger_window.h"

namespace qv {

inline constexpr Long Mlr_Back_Colour = 0xFFC0FF;

class MLR : public Logger_Window {
    Q_OBJECT
  public:
    MLR(Window_Context& context, Logger_Port_Factory factory = {}, QWidget* parent = nullptr);
    void Form_Load();
};

} // namespace qv
