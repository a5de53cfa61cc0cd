/*
 * Builds the control panel for a MaxLogger and starts its serial operations. Each operation goes
 * through Run_Held, which switches Get Track and Erase Flash off, runs the function as the
 * window's transfer and then sets both buttons from activated_. That flag is the window's memory
 * of whether the logger is on: a successful Activate sets it, Deactivate and a track download
 * clear it. Transfer code touches the window through Gui_Call and a QPointer, as the window may be
 * gone by then. Form_Load must follow the constructor, since it finds the controls by object name.
 */
#include "maxlogger_window.h"

#include "core/numbers.h"
#include "core/startup.h"
#include "core/ui/qt_seams.h"
#include "instruments/serial/serial_job.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

MaxLogger::MaxLogger(Window_Context& context, Logger_Port_Factory factory, QWidget* parent)
    : Logger_Window(context, std::move(factory), pmlr::Logger::Log_It, "MAXLOGGER") {
    setParent(parent);
    setObjectName("MaxLogger");
    Label2_ = new QLabel(this);
    Label2_->setObjectName("Label2");

    QPushButton* activate = Button("Activate", "Activate", "Switch On the MaxLogger");
    QPushButton* deact = Button("deact", "Deactivate", "Turn MaxLogger off");
    QPushButton* status = Button("status", "Status", "Get Status info from MaxLogger");
    // These two follow the logger's state, not the shared buttons' rule.
    trkdownload_ = new QPushButton("Get Track ", this);
    trkdownload_->setObjectName("trkdownload");
    trkdownload_->setToolTip("Download the track data from the MaxLogger to the PC");
    eraseflash_ = new QPushButton("Erase Flash", this);
    eraseflash_->setObjectName("eraseflash");
    eraseflash_->setToolTip("Erases the track log  in the MaxLogger");
    auto* debug = new QCheckBox("Debug", this);
    debug->setObjectName("debugflag");
    debug->setToolTip("Get some more info on the data xfer");

    auto* baud = new QGroupBox("Baud Rate", this);
    auto* bl = new QVBoxLayout(baud);
    const struct {
        const char* name;
        int rate;
        const char* tip;
    } bauds[] = {{"baud48", 4800, "far too slow, for testing only"},
                 {"baud96", 9600, "if everything else fails"},
                 {"baud192", 19200, "should work for every computer"},
                 {"Baud384", 38400, "should be the best for every PC"},
                 {"baud576", 57600, "no all PCs can handle this"}};
    // The rate goes to Baud_Button together with the name, and Form_Load later finds the 38400
    // button by that name, so a renamed row must be changed there too.
    for (const auto& b : bauds) {
        QAbstractButton* r = Baud_Button(b.name, b.rate);
        r->setToolTip(b.tip);
        bl->addWidget(r);
    }
    auto* port = new QGroupBox("Serial Port", this);
    (new QVBoxLayout(port))->addWidget(Port_Box());
    auto* buffer = new QGroupBox("BufferSize", this);
    buffer->setToolTip("Make this bigger if there is comms problems");
    QLineEdit* buffer_box = Buffer_Box();
    buffer_box->setToolTip("In case there is comms problems increase it");
    (new QVBoxLayout(buffer))->addWidget(buffer_box);
    auto* zone = new QGroupBox("Time Zone", this);
    zone->setToolTip("Time Zone Offset to GMT Zulu time, for South Africa this is 2");
    auto* zone_box = new QLineEdit(this);
    zone_box->setObjectName("Text2");
    zone_box->setToolTip("Time Zone, South Africa is +2");
    (new QVBoxLayout(zone))->addWidget(zone_box);

    auto* buttons = new QVBoxLayout;
    // The order of this list is the order of the buttons on screen, from top to bottom.
    for (QWidget* w :
         std::initializer_list<QWidget*>{activate, trkdownload_, eraseflash_, status, deact, debug})
        buttons->addWidget(w);
    auto* grid = new QGridLayout;
    grid->addLayout(buttons, 0, 0, 3, 1);
    grid->addWidget(baud, 0, 1, 3, 1);
    grid->addWidget(port, 0, 2);
    grid->addWidget(buffer, 1, 2);
    grid->addWidget(zone, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Status_Row());
    layout->addWidget(List1_, 1);
    layout->addWidget(Label2_);
    resize(620, 560);

    // Only a whole number from -14 to 14 reaches the competition's time zone. "2.5" rounds to 2,
    // differs from it and is ignored, as are "15" and text that is no number; the state then keeps
    // its last accepted value while the box shows something else.
    connect(zone_box, &QLineEdit::textChanged, this, [this](const QString& t) {
        const auto v = Strict_Number(From_Q(t));
        if (v && *v == Round_Half_Even(*v) && *v >= -14 && *v <= 14)
            context_.state.Time_Zone = static_cast<Integer>(*v);
    });
    connect(debug, &QCheckBox::toggled, this, [this](bool on) {
        session_.Debug = on;
        list_.Add("idbug is " + std::string(on ? "1" : "0"));
    });
    // A failed activation leaves activated_ as it was. The flag is set inside the operation, so it
    // is in place before Run_Held's closing step reads it to enable the buttons.
    connect(activate, &QPushButton::clicked, this, [this] {
        QPointer<MaxLogger> self(this);
        Run_Held([self](Logger_Job& job) {
            const bool on = Maxlogger_Activate(job);
            Gui_Call([&] {
                if (self && on) self->activated_ = true;
            });
        });
    });
    // The flag is cleared whatever the logger answers, so both buttons stay off until the next
    // successful Activate.
    connect(deact, &QPushButton::clicked, this, [this] {
        QPointer<MaxLogger> self(this);
        Run_Held([self](Logger_Job& job) {
            Maxlogger_Deactivate(job);
            Gui_Call([&] {
                if (self) self->activated_ = false;
            });
        });
    });
    // Status and Erase Flash leave activated_ alone, so the two held buttons return to the state
    // they had before.
    connect(status, &QPushButton::clicked, this,
            [this] { Run_Held([this](Logger_Job& job) { Maxlogger_Status(job, session_); }); });
    connect(eraseflash_, &QPushButton::clicked, this, [this] { Run_Held(Maxlogger_Erase_Flash); });
    // After a download the logger counts as switched off, so another track needs a new Activate
    // first.
    connect(trkdownload_, &QPushButton::clicked, this, [this] {
        QPointer<MaxLogger> self(this);
        Run_Held([this, self](Logger_Job& job) {
            Maxlogger_Get_Track(job, session_);
            Gui_Call([&] {
                if (self) self->activated_ = false;
            });
        });
    });
}

// Changes only what can be pressed; activated_ is left alone, which lets Run_Held turn the buttons
// off for a while without forgetting the logger's state.
void MaxLogger::Set_Activated(bool on) {
    trkdownload_->setEnabled(on);
    eraseflash_->setEnabled(on);
}

// A press during a transfer is dropped before anything changes. Otherwise op is moved into the
// job, which outlives this call, and the closing step reads activated_ only after op has returned,
// so it sees what op has just set.
void MaxLogger::Run_Held(std::function<void(Logger_Job&)> op) {
    if (Transfer_Running()) return;
    Set_Activated(false);
    QPointer<MaxLogger> self(this);
    Run([op = std::move(op), self](Logger_Job& job) {
        op(job);
        Gui_Call([&] {
            if (self) self->Set_Activated(self->activated_);
        });
    });
}

// Setting the box runs its textChanged handler, which writes the same number back to the state
// when it is within the accepted range.
void MaxLogger::Form_Load() {
    // The competition's time zone stays as it is: the box shows it.
    findChild<QLineEdit*>("Text2")->setText(QString::number(context_.state.Time_Zone));
    findChild<QLineEdit*>("Buftext")->setText("1024");
    findChild<QLineEdit*>("serialport")->setText("1");
    // click() also emits clicked(), as a press by the user would, while setChecked() would only
    // move the mark.
    findChild<QAbstractButton*>("Baud384")->click();
    Label2_->setText(QString::fromLatin1("SW Level %1.%2.%3")
                         .arg(Program_Version.Major)
                         .arg(Program_Version.Minor)
                         .arg(Program_Version.Revision));
    list_.Add("For speedy track downloads use 19200 or more");
    list_.Add("Activate, wait until Get Track becomes active");
    list_.Add("Then press Get Track to score a pilot");
    setWindowTitle(" Press Activate to switch on the MaxLogger");
    Set_Status(" Press Activate to switch on the MaxLogger", false);
    // The window opens on the assumption that the logger is off, so a track can be fetched only
    // after Activate.
    activated_ = false;
    Set_Activated(false);
}

} // namespace qv
