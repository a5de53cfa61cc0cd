// AircotecTN ("Aircotec Top Navigator and XC-Trainer"): the settings of the
// serial link and of the time conversion in [TOPNAV], the operator's hints,
// the PWC, TNC and MXP track downloads, the waypoint receive and send, and
// the way to the waypoint-file window. Each transfer runs as a job on its
// own thread while the window stays responsive and its buttons disabled;
// a download filed under its pilot then runs the export fan-out.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "instruments/aircotec/topnav_downloads.h"
#include "instruments/aircotec/topnav_settings.h"
#include "instruments/serial/ui/window_job.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qv::aircotec {

// Makes the port a transfer uses, on the transfer's own thread.
using Topnav_Port_Factory = std::function<std::unique_ptr<Comm_Port>()>;

class Aircotec_TN : public QWidget {
    Q_OBJECT
  public:
    Aircotec_TN(Window_Context& context, Topnav_Port_Factory ports, QWidget* parent = nullptr);
    ~Aircotec_TN() override;

    // Defaults, [TOPNAV], the boxes and the hints.
    void Form_Load();
    bool Busy() const;
    // Waits for a running transfer and what follows it.
    void Wait();

    // Port_Number, Country_Code, Turnpoint_Marker, Baud_Rate, Buffer_Size,
    // Gps_Utc_Offset.
    Topnav_Settings Settings;
    bool Use_Tmz = false;
    Integer Pause_Count = 1;
    // Set on every link a transfer makes (its waits); for tests.
    std::function<void(Topnav_Link&)> Link_Setup;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Download(Topnav_Format format);
    void rcvwpt_Click();
    void sndwpt_Click();
    void SaveSettings_Click();
    void List_Waypoint_Hints();
    void List_Download_Hints();
    void Run(std::function<void(Topnav_Link&)> work, std::function<void()> done);
    void Set_Buttons(bool enabled);

    Window_Context& context_;
    Topnav_Port_Factory ports_;
    QLineEdit* serialport_ = nullptr;
    QLineEdit* Buftext_ = nullptr;
    QLineEdit* cctext_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* GPSUTCOffset_ = nullptr;
    QCheckBox* UseTMZTick_ = nullptr;
    std::vector<std::pair<QRadioButton*, Long>> rates_;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QListWidget* List1_ = nullptr;
    std::vector<QWidget*> buttons_;
    List_Widget_Message_List list_;
    std::unique_ptr<Gui_Thread_Prompter> job_prompter_;
    std::unique_ptr<Gui_Thread_Message_List> job_list_;
    Window_Job job_;
};

} // namespace qv::aircotec
