// The window GARMIN: one Garmin receiver on one configured port, a new
// window per click on a Garmin menu entry, up to nine at once. Every
// transfer (the identification as it opens, "SCORE a Pilot", "Get WPT",
// "SEND Turnpoints", the pilot-identification waypoint) is
// a job on its own thread that owns the port; the buttons stay disabled
// until it ends, and a window closed during a transfer hides at once and
// goes when the transfer has ended.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "instruments/garmin/garmin_download.h"
#include "instruments/garmin/garmin_identify.h"
#include "instruments/serial/comm_port.h"
#include "instruments/serial/serial_job.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qv::garmin {

using Port_Factory = std::function<std::unique_ptr<Comm_Port>()>;

// Whose turn it is to file a download: the Garmin windows file one at a
// time, even when the pilot-file store's questions run the event loop. A
// job holds it on its own thread while its filing runs on the GUI thread,
// which never takes it.
struct Filing_Turn {
    std::mutex Mutex;
};

class GARMIN : public QWidget {
    Q_OBJECT
  public:
    GARMIN(Window_Context& context, Port_Factory ports, std::shared_ptr<Filing_Turn> turn,
           QWidget* parent = nullptr);
    ~GARMIN() override;

    // The window's Garmin port (0..8): loads the window, which starts the
    // identification of its receiver, and names its port and files.
    void Set_Comport(int port_index);
    int Port_Index() const { return port_index_; }
    const Garmin_Download_Files& Files() const { return files_; }
    const Garmin_Protocols& Protocols() const { return protocols_; }

    bool Busy() const { return busy_; }
    // Waits for the transfer that runs (for closing and for tests).
    void Wait_For_Transfer();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    enum class Operation { Identify, Score, Get_Waypoints, Upload, Pilot_ID };
    void Form_Load();
    // curwpt and curdir show paths set at run time: within the window,
    // beside the controls to their right, the whole path in the tool tip.
    void Fit_Path_Labels();
    // At the top right corner of the screen, frame included.
    void Place_Top_Right();
    void GetData_Click();
    void getwpt_Click();
    void UPLOAD_Click();
    void cmdCrpilid_Click();
    void asm_Click(bool ticked);
    void swogps_Click(bool ticked);
    void cp2upl_Click();
    void lstGPSWpt_Click(const QString& line);
    void Run(Operation operation);
    void Enable_Controls();
    void Set_Status(const std::string& text, bool red);
    // lblGPS and curwpt change once per record: the job leaves the latest
    // text here and the GUI thread shows it when it next can.
    void Post_Label(const std::string& control, const std::string& text, bool red);
    void Show_Labels();

    Window_Context& context_;
    Port_Factory ports_;
    std::shared_ptr<Filing_Turn> turn_;
    int port_index_ = 0;
    Garmin_Download_Files files_;
    Garmin_Protocols protocols_;
    bool busy_ = false;
    // Closed during a transfer: hidden, and closed once the transfer ends.
    bool close_when_done_ = false;
    bool cp2upl_ready_ = false;
    bool placed_ = false;
    // A click on a line of lstGPSWpt adds that waypoint to the turnpoint
    // file: usable only while the list holds a waypoint download.
    bool waypoints_listed_ = false;

    QLabel *Label6_ = nullptr, *curdir_ = nullptr, *curwpt_ = nullptr, *lblGPS_ = nullptr;
    QCheckBox *asm_ = nullptr, *swogps_ = nullptr;
    QPushButton *getwpt_ = nullptr, *UPLOAD_ = nullptr, *GetData_ = nullptr, *cp2upl_ = nullptr,
                *cmdCrpilid_ = nullptr;
    QListWidget *lstGPSTrk_ = nullptr, *lstGPSWpt_ = nullptr;
    List_Widget_Message_List trk_list_, wpt_list_;

    struct Pending_Label {
        std::string Text;
        std::optional<bool> Red;
    };
    std::mutex labels_mutex_;
    std::map<std::string, Pending_Label> labels_;
    bool labels_posted_ = false;

    // A serial port waits in real time, so its deadlines are measured so.
    System_Clock serial_clock_;
    // Last: the transfer ends before the controls it reports to go.
    std::unique_ptr<Serial_Job> job_;
};

} // namespace qv::garmin
