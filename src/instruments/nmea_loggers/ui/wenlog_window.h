// The WenLog window WenLog: the $PMLR binary track download, identity and
// erase; the IGC download; the logger's pilot number and time-zone offset;
// the memory dump; a monitor of a GPS's NMEA output; the [WENLOG] port
// setting.
#pragma once

#include "logger_window.h"

#include <atomic>

namespace qv {

class WenLog : public Logger_Window {
    Q_OBJECT
  public:
    WenLog(Window_Context& context, Logger_Port_Factory factory = {}, QWidget* parent = nullptr);
    ~WenLog() override;
    void Form_Load();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Set_Mode(bool mlr);
    void Show_Mode(bool idle);
    void Run_Held(std::function<void(Logger_Job&)> op);
    void Start_Monitor();
    void Show_Sentence(const std::string& text);

    QLabel* Label4_ = nullptr;
    std::atomic<bool> monitor_running_{false};
    std::atomic<int> debug_level_{0};
    bool mlr_ = false;
};

} // namespace qv
