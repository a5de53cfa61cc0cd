// The window Magellan ("Magellan "): one Magellan GPS receiver on one
// serial port. Its four buttons run the track download, the waypoint
// download, the turnpoint upload and the pilot-identification waypoint,
// each as a transfer on its own thread; the buttons stay disabled until it
// ends. The port settings are read from [Magellan] of qv.ini as it opens
// and saved there and into the competition's settings copy. A double click
// on its background closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "instruments/nmea_loggers/magellan_link.h"
#include "instruments/serial/serial_job.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qv {

namespace magellan {
struct Magellan_Job;
enum class Transfer_Outcome;
} // namespace magellan

class Magellan : public QWidget {
    Q_OBJECT
  public:
    explicit Magellan(Window_Context& context, QWidget* parent = nullptr);
    ~Magellan() override;

    void Form_Load();
    const magellan::Magellan_Settings& Settings() const { return settings_; }
    // True while a transfer runs.
    bool Busy() const { return job_ && job_->Running(); }
    // Waits for the transfer that runs (for closing and for tests).
    void Wait_For_Transfer();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    using Operation = magellan::Transfer_Outcome (*)(magellan::Magellan_Job&);
    void Run(Operation operation);
    void Enable_Buttons(bool on);
    void saveset_Click();
    void Show_Baud();

    Window_Context& context_;
    magellan::Magellan_Settings settings_;
    QPushButton *gettrack_ = nullptr, *getwpt_ = nullptr, *upld_ = nullptr, *pilotid_ = nullptr,
                *saveset_ = nullptr;
    // Stop: usable only while a transfer runs; it then ends at its next
    // read and files nothing.
    QPushButton* Stop_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stop_;
    QRadioButton *baud48_ = nullptr, *baud96_ = nullptr, *baud192_ = nullptr, *Baud576_ = nullptr;
    QLineEdit *serialport_ = nullptr, *Buftext_ = nullptr;
    QListWidget* List1_ = nullptr;
    QLabel* Label1_ = nullptr;
    List_Widget_Message_List list_;
    // A serial port waits in real time, so its deadlines are measured so.
    System_Clock serial_clock_;
    // Last: the transfer ends before the controls it reports to go.
    std::unique_ptr<Serial_Job> job_;
};

} // namespace qv
