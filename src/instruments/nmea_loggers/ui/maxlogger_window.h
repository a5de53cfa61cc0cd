// The MaxLogger window MaxLogger: switch the logger on and off, ask its
// status, erase its memory and download its flights as IGC text. "Get
// Track " and "Erase Flash" are usable from Activate to the next
// Deactivate, and every download ends with Deactivate.
#pragma once

#include "logger_window.h"

#include "instruments/nmea_loggers/maxlogger.h"

namespace qv {

class MaxLogger : public Logger_Window {
    Q_OBJECT
  public:
    MaxLogger(Window_Context& context, Logger_Port_Factory factory = {}, QWidget* parent = nullptr);
    void Form_Load();

  private:
    // Runs op with the two activated buttons held off until it ends, then
    // usable as the logger is left (on or off).
    void Run_Held(std::function<void(Logger_Job&)> op);
    void Set_Activated(bool on);

    QPushButton* trkdownload_ = nullptr;
    QPushButton* eraseflash_ = nullptr;
    bool activated_ = false;
    Maxlogger_Session session_;
};

} // namespace qv
