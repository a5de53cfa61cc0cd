// The two track-download windows Compeo2 and Competino2: Get Track sends
// the IGC request and returns at once; the reply is received line by line
// into the IGC file in the work directory while the window stays idle, and
// once the G record has come the green button offers the flight for
// scoring: the IGC file becomes a track file, the instrument's own window
// identifies the pilot from its waypoint list, the track goes to the
// pilot-file store and the IGC file into the task's IGC folder.
//
// The receive runs as a job on its own thread that owns the port and the
// IGC file from the request until Score, Exit or closing; every wait of it
// is bounded.
#pragma once

#include "brauniger_window.h"
#include "instruments/brauniger/brauniger_track.h"

#include <atomic>

namespace qv::brauniger {

class Brauniger_Track_Window : public QWidget {
    Q_OBJECT
  public:
    Brauniger_Track_Window(Window_Context& context, const Brauniger_Model& model,
                           Port_Factory ports, QWidget* parent = nullptr);
    ~Brauniger_Track_Window() override;

    void Form_Load();
    bool Receiving() const;
    // Waits until the receive has ended by itself (for tests).
    void Wait();

    Integer Port_Number = 1;
    Long Buffer_Size = Brauniger_Buffer_Size;
    std::string Track_File_Path;
    std::string Igc_File_Path;
    Long Line_Count = 0;
    const Brauniger_Model& Model() const { return model_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void GETTRK_Click();
    void score_Click();
    void saveset_Click();
    void txtCommPort_Change();
    // Ends a running receive and files what it gave.
    void Stop_Receiving();
    void Receive_Ended(const Igc_Receipt& receipt);
    void Show_Progress();
    void Set_Score(bool enabled);

    Window_Context& context_;
    const Brauniger_Model& model_;
    Port_Factory ports_;
    QLineEdit* txtCommPort_ = nullptr;
    QPushButton* GETTRK_ = nullptr;
    QPushButton* score_ = nullptr;
    QLabel* Label2_ = nullptr;
    std::unique_ptr<Gui_Thread_Prompter> job_prompter_;
    std::unique_ptr<Serial_Job> job_;
    std::function<void()> done_;
    std::atomic<bool> stop_{false};
    std::atomic<Long> lines_{0};
    std::atomic<bool> g_seen_{false};
    std::atomic<bool> progress_posted_{false};
    bool complete_ = false;
};

class Compeo2 : public Brauniger_Track_Window {
    Q_OBJECT
  public:
    Compeo2(Window_Context& context, Port_Factory ports, QWidget* parent = nullptr);
};

class Competino2 : public Brauniger_Track_Window {
    Q_OBJECT
  public:
    Competino2(Window_Context& context, Port_Factory ports, QWidget* parent = nullptr);
};

} // namespace qv::brauniger
