/*
 * Builds the controls the logger windows share and runs their operations one at a time on a job
 * thread. The boxes and baud buttons write straight into settings_, and Run gives the job a copy
 * of it, so edits made during a transfer count only for the next one. What the job shows goes back
 * to the window through Gui_Call and the Gui_Thread wrappers. done_ and the stop flag tie the two
 * sides together: done_ turns true in the callback after the job, and the flag carries a click on
 * Stop to the link. A derived window must make its boxes before it calls Load_Settings.
 */
#include "logger_window.h"

#include "core/numbers.h"
#include "core/settings.h"
#include "instruments/serial/qt_serial_port.h"
#include "instruments/serial/ui/window_job.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

namespace {

// A box's text as a whole number of 16 bits; nullopt for anything else.
std::optional<Integer> Whole_16(const QString& text) {
    const auto v = Strict_Number(From_Q(text));
    if (!v || *v != Round_Half_Even(*v)) return std::nullopt;
    return To_Integer(*v);
}

} // namespace

Logger_Window::Logger_Window(Window_Context& context, Logger_Port_Factory factory,
                             pmlr::Logger logger, std::string section)
    : context_(context), factory_(std::move(factory)), logger_(logger),
      section_(std::move(section)) {
    // With no factory given, each transfer makes a Qt serial port; the call happens inside the
    // job, not here.
    if (!factory_) factory_ = [] { return std::make_unique<Qt_Serial_Port>(); };
    bauds_ = new QButtonGroup(this);
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    list_.Bind(List1_);
    Label1_ = new QLabel(this);
    Label1_->setObjectName("Label1");
    Label1_->setEnabled(false);
    Stop_ = Stop_Button(this, stop_);
}

// The click handler keeps a reference to the caller's shared_ptr, not a copy, so it reaches the
// flag of the current transfer even though Run puts a new one there each time. The caller must
// therefore pass a member that lives as long as the button, not a temporary. Before the first
// transfer the pointer is null, hence the test in the handler.
QPushButton* Stop_Button(QWidget* parent, const std::shared_ptr<std::atomic<bool>>& stop) {
    auto* b = new QPushButton("Stop Transfer", parent);
    b->setObjectName("cmdStop");
    b->setToolTip("Stop the transfer; nothing of it is filed");
    b->setEnabled(false);
    QObject::connect(b, &QPushButton::clicked, parent, [&stop] {
        if (stop) stop->store(true);
    });
    return b;
}

QWidget* Logger_Window::Status_Row() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Label1_, 1);
    h->addWidget(Stop_);
    return row;
}

// The job's function uses this window's factory_ and list_, so the members may not go before it
// has ended.
Logger_Window::~Logger_Window() {
    if (job_) job_->Wait();
}

QLineEdit* Logger_Window::Port_Box() {
    auto* box = new QLineEdit(this);
    box->setObjectName("serialport");
    // Text that is no whole number, such as an empty box or "4x", leaves the last good value in
    // settings_.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (const auto n = Whole_16(t)) settings_.Port = *n;
    });
    return box;
}

QLineEdit* Logger_Window::Buffer_Box() {
    auto* box = new QLineEdit(this);
    box->setObjectName("Buftext");
    box->setToolTip("If you get incomplete, corrupted track downlods, then increase this value. A "
                    "slow computer needs a bigger buffer. But a bigger buffer needs more memory.");
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (const auto n = Whole_16(t)) settings_.Buffer_Size = *n;
    });
    return box;
}

QAbstractButton* Logger_Window::Baud_Button(const char* name, int baud) {
    auto* b = new QRadioButton(QString::number(baud), this);
    b->setObjectName(name);
    // The baud doubles as the button's id in the group, which is how Show_Baud finds the button to
    // check.
    bauds_->addButton(b, baud);
    // clicked comes only from the user, not from setChecked, so Show_Baud does not write
    // settings_.
    connect(b, &QRadioButton::clicked, this, [this, baud] { settings_.Baud = baud; });
    return b;
}

QPushButton* Logger_Window::Button(const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(name);
    if (tip) b->setToolTip(QString::fromLatin1(tip));
    // Run disables what is in this list for the length of a transfer; a button made another way
    // would stay usable.
    buttons_.push_back(b);
    return b;
}

void Logger_Window::Show_Baud() {
    // An exclusive group does not let its checked button be unchecked. With that off for the loop,
    // a baud that has no button, say 9600 where only 4800 and 19200 are offered, leaves them all
    // off.
    bauds_->setExclusive(false);
    for (QAbstractButton* b : bauds_->buttons())
        b->setChecked(bauds_->id(b) == settings_.Baud);
    bauds_->setExclusive(true);
}

// The starting values go in before the file is read, so whatever the read leaves alone still has a
// usable value. The two boxes are looked up by object name and used without a test, so they must
// exist by now.
void Logger_Window::Load_Settings(Long default_baud) {
    const Program_State& s = context_.state;
    settings_.Port = s.Garmin_Comports[0];
    settings_.Baud = default_baud;
    settings_.Buffer_Size = 1024;
    Read_Logger_Settings(section_, s.Program_Ini_File, settings_, list_);
    // setText fires textChanged, whose handler writes to settings_; the copy keeps the values to
    // show apart from that.
    const Logger_Settings shown = settings_;
    findChild<QLineEdit*>("serialport")->setText(QString::number(shown.Port));
    findChild<QLineEdit*>("Buftext")->setText(QString::number(shown.Buffer_Size));
    Show_Baud();
}

void Logger_Window::Save_Settings() {
    Save_Logger_Settings(context_.state, section_, settings_, list_);
}

void Logger_Window::Set_Status(const std::string& text, bool red) {
    Label1_->setText(Message_To_Q(text));
    Label1_->setStyleSheet(red ? "color: red" : "");
    Label1_->repaint();
}

// Called on the window's thread. Everything the job needs from the settings and the ini file is
// fetched here, before the job starts.
void Logger_Window::Run(std::function<void(Logger_Job&)> op) {
    if (Transfer_Running()) return;
    const Logger_Settings settings = settings_;
    const std::string device = Comm_Port_Device(context_.state.Program_Ini_File, settings.Port);
    for (QPushButton* b : buttons_)
        b->setEnabled(false);
    done_ = false;
    // A new flag for each transfer, so a Stop clicked in an earlier one cannot end this one. The
    // job holds its own share of it.
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    Stop_->setEnabled(true);
    Program_State& state = context_.state;
    const Services& gui = context_.services;
    Clock& clock = *gui.clock;
    const pmlr::Logger logger = logger_;
    QPointer<Logger_Window> self(this);
    const auto caption = Job_Window_Caption(this);
    job_ = std::make_unique<Serial_Job>([=, this, &state, &gui, &clock] {
        std::unique_ptr<Comm_Port> port = factory_();
        Gui_Thread_Prompter prompter(*gui.prompter);
        Gui_Thread_Message_List list(list_);
        pmlr::Link_Seams seams;
        seams.list = &list;
        seams.prompter = &prompter;
        // The window pointer is tested inside Gui_Call, on the window's thread, since the window
        // may be gone when the text arrives. The text is taken by reference, so this relies on
        // Gui_Call returning only after the function has run.
        seams.status = [self](const std::string& text, bool red) {
            Gui_Call([&] {
                if (self) self->Set_Status(text, red);
            });
        };
        // Label2_ stays null in a window that has no second label; its texts are then dropped.
        seams.label2 = [self](const std::string& text) {
            Gui_Call([&] {
                if (self && self->Label2_) {
                    self->Label2_->setText(Message_To_Q(text));
                    self->Label2_->repaint();
                }
            });
        };
        pmlr::Link link(logger, *port, clock, seams);
        link.Set_Port(settings.Port, device, settings.Buffer_Size);
        link.Set_Stop(stop.get());
        Logger_Job job{state, gui, link, prompter, list, clock, settings, {}};
        job.caption = caption;
        op(job);
        port->Close();
    });
    job_->Start([self] {
        if (!self) return;
        // The button named nmeawpt is left disabled after a transfer, whatever its state was
        // before.
        for (QPushButton* b : self->buttons_)
            b->setEnabled(b->objectName() != "nmeawpt");
        self->Stop_->setEnabled(false);
        // Set last, so whoever waits on done_ finds the buttons already restored.
        self->done_ = true;
    });
}

bool Logger_Window::Transfer_Running() const {
    return !done_;
}

// The job's end is not enough: done_ changes in the callback given to Start, so events are
// processed until that has run.
void Logger_Window::Wait_For_Transfer() {
    if (job_) job_->Wait();
    while (!done_)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Logger_Window::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void Logger_Window::closeEvent(QCloseEvent* event) {
    // A transfer ends by itself within its bounded waits; the window
    // goes once it has.
    Wait_For_Transfer();
    QWidget::closeEvent(event);
}

} // namespace qv
