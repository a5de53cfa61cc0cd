// The Compeo and Competino windows: the instrument's port setting, the
// operator's instructions, the turnpoint and pilot-ID uploads, the
// waypoint list and serial-number requests, and "Score", which opens the
// matching track-download window. The two are one class with the texts of
// their model; each transfer runs as a job on its own thread while the
// window stays responsive and its buttons stay disabled.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "instruments/brauniger/brauniger_link.h"
#include "instruments/serial/device_settings.h"
#include "instruments/serial/ui/window_job.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace qv::brauniger {

// The port and buffer keys of the model's settings section, with these
// values as the defaults of a read.
std::vector<Device_Setting> Brauniger_Settings_Keys(const Brauniger_Model& model, Integer port,
                                                    Long buffer);

// A button and a frame with their control names, captions and tool tips.
QPushButton* Named_Button(QWidget* parent, const char* name, const char* caption, const char* tip);
QGroupBox* Named_Frame(QWidget* parent, const char* name, const char* caption,
                       const char* tip = "");

// Makes the port a transfer uses, on the transfer's own thread.
using Port_Factory = std::function<std::unique_ptr<Comm_Port>()>;

class Brauniger_Window : public QWidget {
    Q_OBJECT
  public:
    Brauniger_Window(Window_Context& context, const Brauniger_Model& model, Port_Factory ports,
                     QWidget* parent = nullptr);
    ~Brauniger_Window() override;

    // Reads the settings and puts the instructions into List1.
    void Form_Load();
    // Reads the instrument's waypoint list looking for the pilot-
    // identification waypoint, and sets the current pilot from it. Returns
    // when the download has ended (the window stays responsive meanwhile).
    Q_INVOKABLE void find_id();

    bool Busy() const;
    // Waits for a running transfer and what follows it.
    void Wait();

    Integer Port_Number = 0;
    Long Buffer_Size = 0;
    Integer Find_Mode = 0;
    // The length of every pause of the window's transfers.
    double Pause_Seconds = 1.0;
    const Brauniger_Model& Model() const { return model_; }

  protected:
    struct Own_Layout {};
    // For a window that lays out its own controls: it sets serialport_,
    // Label1_, List1_ and buttons_, and binds list_ to List1_.
    Brauniger_Window(Window_Context& context, const Brauniger_Model& model, Port_Factory ports,
                     Own_Layout, QWidget* parent);

    // The Stop button, the status line Label1 (greyed) and the message
    // list List1 below it.
    void Add_Label1_And_List1(QVBoxLayout* layout);
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void reqwpt_Click();
    void pbrsnp_Click();
    void cofast_Click();
    void gafast_Click();
    void crpilid_Click();
    void saveset_Click();
    void NewScore_Click();
    void serialport_Change();

    void Download_Waypoints(bool wait);
    void Upload(int form);
    void Ask_Pilot_ID();
    void Send_Pilot_Id_Waypoint();
    // Runs work on a job with the window's link; then done on the GUI thread.
    void Run(std::function<void(Brauniger_Link&)> work, std::function<void()> done,
             bool wait = false);
    void Set_Buttons(bool enabled);
    void Bind_Seams();

    Window_Context& context_;
    const Brauniger_Model& model_;
    Port_Factory ports_;
    QLineEdit* serialport_ = nullptr;
    QLabel* Label1_ = nullptr;
    QListWidget* List1_ = nullptr;
    std::vector<QPushButton*> buttons_;
    // Usable only while a transfer runs: it ends the transfer's reading.
    QPushButton* cmdStop_ = nullptr;
    std::atomic<bool> stop_{false};
    List_Widget_Message_List list_;
    std::unique_ptr<Gui_Thread_Prompter> job_prompter_;
    std::unique_ptr<Gui_Thread_Message_List> job_list_;
    Window_Job job_;
    // One pause more after the pilot-ID waypoint (the Galileo's).
    bool Pause_After_Pilot_Id = false;
    // Set once the window is closing: a transfer still ends and is logged,
    // but nothing new is asked or started.
    bool closing_ = false;
};

class Compeo : public Brauniger_Window {
    Q_OBJECT
  public:
    Compeo(Window_Context& context, Port_Factory ports, QWidget* parent = nullptr);
};

class Competino : public Brauniger_Window {
    Q_OBJECT
  public:
    Competino(Window_Context& context, Port_Factory ports, QWidget* parent = nullptr);
};

} // namespace qv::brauniger
