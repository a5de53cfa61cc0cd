// What the Log_It and MLR windows share: the port, buffer-size and baud
// controls, the status label and the list, the settings section they read
// and save, and the running of one operation at a time as a transfer job
// on its own thread (the buttons stay disabled until it ends).
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "instruments/nmea_loggers/logger_job.h"
#include "instruments/serial/comm_port.h"
#include "instruments/serial/serial_job.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

// Makes the port a transfer uses, on the transfer's thread: the Qt serial
// port in the program, a simulated one in tests.
using Logger_Port_Factory = std::function<std::unique_ptr<Comm_Port>()>;

// The "Stop Transfer" button (cmdStop) of a window's running transfer:
// disabled while none runs; a click sets the flag that stop holds then.
QPushButton* Stop_Button(QWidget* parent, const std::shared_ptr<std::atomic<bool>>& stop);

class Logger_Window : public QWidget {
    Q_OBJECT
  public:
    ~Logger_Window() override;
    // Waits for the running operation and the work it hands back (tests).
    void Wait_For_Transfer();
    bool Transfer_Running() const;
    const Logger_Settings& Settings() const { return settings_; }

  protected:
    Logger_Window(Window_Context& context, Logger_Port_Factory factory, pmlr::Logger logger,
                  std::string section);
    // The controls every logger window has, named as the window names them.
    QLineEdit* Port_Box();
    QLineEdit* Buffer_Box();
    QAbstractButton* Baud_Button(const char* name, int baud);
    QPushButton* Button(const char* name, const char* caption, const char* tip);
    // Reads the settings section of qv.ini and shows the values.
    void Load_Settings(Long default_baud);
    void Save_Settings();
    // Runs op as the window's one transfer; nothing while one runs.
    void Run(std::function<void(Logger_Job&)> op);
    // The status label with the Stop button beside it, for the layout.
    QWidget* Status_Row();
    void Set_Status(const std::string& text, bool red);

    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    Window_Context& context_;
    QListWidget* List1_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr; // the MLR's
    List_Widget_Message_List list_;

  private:
    void Show_Baud();

    Logger_Port_Factory factory_;
    pmlr::Logger logger_;
    std::string section_;
    Logger_Settings settings_;
    QButtonGroup* bauds_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::unique_ptr<Serial_Job> job_;
    bool done_ = true;
    // Stop: usable only while a transfer runs; the transfer then ends at
    // its next read and files nothing.
    QPushButton* Stop_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stop_;
};

} // namespace qv
