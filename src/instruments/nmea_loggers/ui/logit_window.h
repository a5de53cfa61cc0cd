// The Log_It window LogIt ("Log_It "): first-track download to scoring,
// the identity and the pilot number from it, writing a pilot identity,
// clearing the track memory, and the [LOG_IT] port settings.
#pragma once

#include "logger_window.h"

namespace qv {

class LogIt : public Logger_Window {
    Q_OBJECT
  public:
    LogIt(Window_Context& context, Logger_Port_Factory factory = {}, QWidget* parent = nullptr);
    void Form_Load();
};

} // namespace qv
