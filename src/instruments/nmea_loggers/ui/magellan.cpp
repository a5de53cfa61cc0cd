/*
 * Builds the Magellan window and runs its track, waypoint and pilot operations on a job thread,
 * one at a time. It does not derive from Logger_Window and borrows only the Stop button, so it
 * keeps its own settings, buttons and job. The controls write into settings_ as the user changes
 * them, and Run hands a copy to the job along with a link, a prompter and a list that work from
 * the job's thread. Form_Load must follow the constructor, as that is where the settings are read
 * and shown.
 */
#include "magellan.h"

#include "logger_window.h"

#include "core/numbers.h"
#include "core/settings.h"
#include "instruments/nmea_loggers/magellan_transfer.h"
#include "instruments/serial/qt_serial_port.h"
#include "instruments/serial/ui/window_job.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace qv {

namespace {

// Unlike the button maker in Logger_Window, this one keeps no list: a new button has to be added
// to Enable_Buttons by hand to be disabled during a transfer.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

QRadioButton* Option(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// The whole number in a box, when it is one and fits.
template <class T> void Take_Number(const QString& text, T& value) {
    // The value is left as it was when the text is refused, so a half-typed or empty box does no
    // harm to the last good number.
    const auto n = Strict_Number(From_Q(text));
    // Going to int64_t and back drops a fraction: 4800.5 comes back as 4800, differs, and is
    // refused.
    if (!n || *n != static_cast<double>(static_cast<int64_t>(*n))) return;
    // The range is tested before the cast, which would otherwise change the number. For a 16-bit
    // T, 40000 is above 32767 and is refused.
    if (*n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) return;
    value = static_cast<T>(*n);
}

} // namespace

Magellan::Magellan(Window_Context& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("Magellan");
    setWindowTitle("Magellan ");
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QGridLayout;
    gettrack_ = Button(this, "gettrack", "Score a Track",
                       "This downloads the track and scores the pilot for RACE");
    gettrack_->setDefault(true);
    getwpt_ =
        Button(this, "getwpt", "Get Waypoints", "From Magellan get the waypoints into the PC");
    upld_ = Button(this, "upld", "Waypoint Upload",
                   "Send Waypoints  to the MLR and create a waypoint to identify the pilot with a "
                   "pilot number");
    pilotid_ = Button(this, "pilotid", "Pilot ID into Magellan",
                      "Create an encrypted  PILOT COMP ID Waypoint in the MLR");
    saveset_ = Button(this, "saveset", "Save Magellan Interface Settings",
                      "Save the Com port and baud rated used for an Magellan in a ini file");
    buttons->addWidget(gettrack_, 0, 0);
    buttons->addWidget(getwpt_, 0, 1);
    buttons->addWidget(upld_, 1, 0);
    buttons->addWidget(pilotid_, 1, 1);
    layout->addLayout(buttons);

    auto* settings = new QHBoxLayout;
    auto* serialcom = new QGroupBox("Baud Rate", this);
    serialcom->setObjectName("serialcom");
    serialcom->setToolTip(
        "The chosen baudrate must match the same baudrate that the Magellan is setup");
    auto* bauds = new QHBoxLayout(serialcom);
    baud48_ = Option(serialcom, "baud48", "4800", "Default, should always work");
    baud96_ = Option(serialcom, "baud96", "9600", "Make sure the Magellan is also set to 9600");
    baud192_ = Option(serialcom, "baud192", "19200", "Make sure the Magellan is also using 19200");
    Baud576_ = Option(serialcom, "Baud576", "57600", "Can it really do 57600?");
    // These buttons sit in no QButtonGroup; their common parent serialcom is what makes them
    // exclude one another.
    for (QRadioButton* b : {baud48_, baud96_, baud192_, Baud576_})
        bauds->addWidget(b);
    settings->addWidget(serialcom);
    auto* port_frame = new QGroupBox("Serial Port", this);
    auto* port_layout = new QHBoxLayout(port_frame);
    serialport_ = new QLineEdit(port_frame);
    serialport_->setObjectName("serialport");
    serialport_->setToolTip("Your serial COMx");
    port_layout->addWidget(serialport_);
    settings->addWidget(port_frame);
    auto* buffer_frame = new QGroupBox("BufferSize", this);
    auto* buffer_layout = new QHBoxLayout(buffer_frame);
    Buftext_ = new QLineEdit(buffer_frame);
    Buftext_->setObjectName("Buftext");
    buffer_layout->addWidget(Buftext_);
    settings->addWidget(buffer_frame);
    layout->addLayout(settings);
    layout->addWidget(saveset_);

    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    layout->addWidget(List1_, 1);
    Label1_ = new QLabel(this);
    Label1_->setObjectName("Label1");
    // Stop_Button keeps a reference to stop_ itself, so the flag that Run puts there later is the
    // one a click sets.
    Stop_ = Stop_Button(this, stop_);
    auto* status_row = new QHBoxLayout;
    status_row->addWidget(Label1_, 1);
    status_row->addWidget(Stop_);
    layout->addLayout(status_row);
    list_.Bind(List1_);
    resize(640, 480);

    connect(gettrack_, &QPushButton::clicked, this, [this] { Run(magellan::Score_A_Track); });
    connect(getwpt_, &QPushButton::clicked, this, [this] { Run(magellan::Get_Waypoints); });
    connect(upld_, &QPushButton::clicked, this, [this] { Run(magellan::Waypoint_Upload); });
    connect(pilotid_, &QPushButton::clicked, this,
            [this] { Run(magellan::Pilot_ID_Into_Magellan); });
    // Saving runs directly on the window's thread; it only writes files and needs no port.
    connect(saveset_, &QPushButton::clicked, this, [this] { saveset_Click(); });
    const std::pair<QRadioButton*, Long> options[] = {
        {baud48_, 4800}, {baud96_, 9600}, {baud192_, 19200}, {Baud576_, 57600}};
    // The buttons carry no baud themselves, so each handler holds its own copy. It is written baud
    // = baud because a structured binding cannot be captured by plain name before C++20.
    for (const auto& [button, baud] : options)
        connect(button, &QRadioButton::clicked, this,
                [this, baud = baud] { settings_.Baud = baud; });
    // setText fires this too, so Form_Load filling the box writes the same number back into
    // settings_.
    connect(serialport_, &QLineEdit::textChanged, this,
            [this](const QString& t) { Take_Number(t, settings_.Port); });
    connect(Buftext_, &QLineEdit::textChanged, this,
            [this](const QString& t) { Take_Number(t, settings_.Buffer_Size); });
}

// The job's function uses this window's list_, context_ and serial_clock_, so it must have ended
// before they are destroyed.
Magellan::~Magellan() {
    Wait_For_Transfer();
}

void Magellan::Form_Load() {
    upld_->setText("Waypoint Upload");
    // Starting values for port, baud and buffer size: the first Garmin port, 4800 and 1024. They
    // are set before the read below, so a setting it does not touch keeps one of these.
    settings_ = {context_.state.Garmin_Comports[0], 4800, 1024};
    for (const char* line :
         {" Set your Magellan to 4800 baud", " Switch off the NMEA ", " For waypoints we use 4800",
          " For track data... Switch OFF NMEA ", " In a Sportrak choose your BAUDRATE",
          " Choose the same BAUDRATE here in QV", " The Score a Track "})
        list_.Add(line);
    magellan::Read_Device_Settings(settings_, context_.state.Program_Ini_File, list_);
    // The boxes and the baud buttons are filled only after the read, so they show what settings_
    // finally holds.
    serialport_->setText(To_Q(Format_Long(settings_.Port)));
    Buftext_->setText(To_Q(Format_Long(settings_.Buffer_Size)));
    saveset_->setText(
        Message_To_Q(" Save Magellan Com Settings into " + context_.state.Program_Ini_File));
    Show_Baud();
}

void Magellan::Show_Baud() {
    // A baud rate that none of the four shows leaves all four off.
    const std::pair<QRadioButton*, Long> options[] = {
        {baud48_, 4800}, {baud96_, 9600}, {baud192_, 19200}, {Baud576_, 57600}};
    // Qt refuses to uncheck the checked button of an auto-exclusive set, so this is switched off
    // on all four before a check mark changes. With 38400 in settings_, the next loop then clears
    // every button instead of leaving the old one on.
    for (const auto& [button, baud] : options)
        button->setAutoExclusive(false);
    for (const auto& [button, baud] : options)
        button->setChecked(settings_.Baud == baud);
    // Switched back on only after all marks are set; from here a click on one button clears the
    // others again.
    for (const auto& [button, baud] : options)
        button->setAutoExclusive(true);
}

// Writes the settings to the program's ini file and, when there is a path for a competition copy,
// to that file as well. An empty path means the second save is skipped.
void Magellan::saveset_Click() {
    magellan::Save_Device_Settings(settings_, context_.state.Program_Ini_File, list_);
    const std::string copy = Comp_Settings_Copy_Path(context_.state);
    if (!copy.empty()) magellan::Save_Device_Settings(settings_, copy, list_);
}

// Covers the save button too, so the settings cannot be saved while a transfer runs. The boxes and
// baud buttons stay usable, since the job works on its own copy.
void Magellan::Enable_Buttons(bool on) {
    for (QPushButton* b : {gettrack_, getwpt_, upld_, pilotid_, saveset_})
        b->setEnabled(on);
}

// A call while Busy() is ignored rather than queued. The settings, the device name, the label and
// the caption are all taken here on the window's thread, before the job starts.
void Magellan::Run(Operation operation) {
    if (Busy()) return;
    const magellan::Magellan_Settings settings = settings_;
    const std::string device = Comm_Port_Device(context_.state.Program_Ini_File, settings.Port);
    Enable_Buttons(false);
    // Each transfer gets its own flag, shared with the job, so an earlier Stop does not carry over
    // to this one.
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    Stop_->setEnabled(true);
    const auto status = Job_Label_Text(Label1_);
    const auto caption = Job_Window_Caption(this);
    job_ = std::make_unique<Serial_Job>([this, operation, settings, device, status, caption, stop] {
        // The port is made inside the job's function, so it belongs to the thread that uses it. It
        // is declared before the link that refers to it and is therefore destroyed after it, as
        // are the prompter and the list.
        Qt_Serial_Port port;
        Gui_Thread_Prompter prompter(*context_.services.prompter);
        Gui_Thread_Message_List list(list_);
        magellan::Magellan_Link link(port, {prompter, list, serial_clock_, status});
        link.Set_Stop(stop.get());
        // The members are filled by position, so their order here must match the declaration of
        // Magellan_Job.
        magellan::Magellan_Job job{link,     settings, device, context_.state, context_.services,
                                   prompter, list,     status, caption};
        operation(job);
    });
    // Undoes what Run switched at its start: the buttons come back and Stop goes off.
    job_->Start([this] {
        Enable_Buttons(true);
        Stop_->setEnabled(false);
    });
}

// Before the first operation there is no job, and this returns at once.
void Magellan::Wait_For_Transfer() {
    if (job_) job_->Wait();
}

// A double click during a transfer does nothing, whereas closing the window in the ordinary way
// goes to closeEvent and waits there.
void Magellan::mouseDoubleClickEvent(QMouseEvent*) {
    if (!Busy()) close();
}

void Magellan::closeEvent(QCloseEvent* event) {
    // A transfer runs to its end (each of its waits is bounded) first.
    Wait_For_Transfer();
    event->accept();
}

} // namespace qv
