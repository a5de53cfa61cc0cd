/*
 * Builds the Wen_Log window: track downloads, ID, time zone and pilot number exchange, a memory
 * dump and a live NMEA monitor. Its transfers go through Run_Held, which holds the Log_It-only
 * buttons off until the operation ends, and Show_Mode then sets them from mlr_, the chosen mode.
 * The monitor is a transfer without an end of its own; it loops until monitor_running_ is cleared
 * by Stop, by closing or by the destructor, or until the link is stopped. Form_Load must follow
 * the constructor, as it finds the controls by object name and sets the starting mode, rate and
 * port.
 */
#include "wenlog_window.h"

#include "core/numbers.h"
#include "core/startup.h"
#include "core/ui/qt_seams.h"
#include "instruments/nmea_loggers/wenlog.h"
#include "instruments/serial/device_settings.h"
#include "instruments/serial/serial_job.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// One table serves both directions, so the key is spelled in one place. When reading, port is the
// default to start from; when saving, it is the value to store.
std::vector<Device_Setting> Wenlog_Keys(Long port) {
    return {{"WENLOG_COMPORT", " WENLOG_COMPORT is ", port}};
}

} // namespace

// The base window gets the Log_It logger type and the section name "WENLOG"; the MLR mode is kept
// separately in mlr_.
WenLog::WenLog(Window_Context& context, Logger_Port_Factory factory, QWidget* parent)
    : Logger_Window(context, std::move(factory), pmlr::Logger::Log_It, "WENLOG") {
    setParent(parent);
    setObjectName("WenLog");
    // The label belongs to the base window and goes by another object name here, so a lookup in
    // this window must use Label5.
    Label1_->setObjectName("Label5");
    Label4_ = new QLabel(this);
    Label4_->setObjectName("Label4");

    // "MLR or Log_It": the $PMLR family.
    auto* pmlr_frame = new QGroupBox("MLR or Log_It", this);
    pmlr_frame->setObjectName("MlrorLogIT");
    pmlr_frame->setToolTip("Log_It, MLR compatible way of track log transfer. Rather use IGC");
    // A group of their own makes the two modes exclude each other without touching the choice
    // among the baud buttons, which are radio buttons too.
    auto* modes = new QButtonGroup(this);
    auto* logit = new QRadioButton("Log_It", this);
    logit->setObjectName("LOGITopt");
    logit->setToolTip("treat it like a Log_It");
    auto* mlr = new QRadioButton("MLR", this);
    mlr->setObjectName("MLRopt");
    mlr->setToolTip("Treat it like an MLR");
    modes->addButton(logit);
    modes->addButton(mlr);
    auto* baud = new QGroupBox("Baud Rate", this);
    baud->setObjectName("Frame3");
    baud->setToolTip("Serial Port Transmission spped for MLR, Log_It track xfer");
    auto* bl = new QVBoxLayout(baud);
    // Show_Mode and Set_Mode look these buttons up by name, so a name changed here must be changed
    // there as well.
    for (const auto& [name, rate] : {std::pair{"baud48", 4800}, std::pair{"baud192", 19200},
                                     std::pair{"Baud384", 38400}, std::pair{"baud576", 57600}})
        bl->addWidget(Baud_Button(name, rate));
    QPushButton* down =
        Button("down", "Get Track", "Download the track data using MLR, Log_It format");
    // The Log_It-only buttons follow the mode as well as the transfers.
    auto own = [this](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        return b;
    };
    QPushButton* rcvid = own("rcvid", "Receive ID", "Get the ID of your Wen_Log");
    QPushButton* sendid = own("sendid", "Send ID", "Put an ID into your Wen_Log");
    QPushButton* erase = own("eraseflash", "Erase Flash", "Erases the track log memory");
    auto* pl = new QGridLayout(pmlr_frame);
    pl->addWidget(logit, 0, 0);
    pl->addWidget(mlr, 1, 0);
    pl->addWidget(baud, 0, 1, 4, 1);
    pl->addWidget(down, 0, 2);
    pl->addWidget(rcvid, 1, 2);
    pl->addWidget(sendid, 2, 2);
    pl->addWidget(erase, 3, 2);

    auto* port_frame = new QGroupBox("Serial Port", this);
    port_frame->setObjectName("Frame1");
    port_frame->setToolTip("COMx, x=1,2,3 serial port used");
    auto* portl = new QVBoxLayout(port_frame);
    QLineEdit* port_box = Port_Box();
    port_box->setToolTip("Which serial port, 1 = COM1");
    portl->addWidget(port_box);

    auto* nmea = new QGroupBox("NMEA", this);
    nmea->setObjectName("NMEAFrame");
    nmea->setToolTip("Set GPS  to NMEA 4800 , connect it to the serial port and check what "
                     "comes out of it");
    QPushButton* start =
        Button("ReadNMEA", "Start", "Read NMEA 4800 from a GPS using the serial port");
    // Stop stays usable while the monitor runs.
    auto* stop = new QPushButton("Stop", this);
    stop->setObjectName("StopNMEA");
    stop->setToolTip("Stop scanning the serial port for GPS NMEA data");
    auto* nl = new QHBoxLayout(nmea);
    nl->addWidget(start);
    nl->addWidget(stop);

    auto* igc_frame = new QGroupBox("IGC", this);
    igc_frame->setObjectName("Compeo");
    igc_frame->setToolTip("Using Braeuniger Galileo Compeo IGC track download,set your COM Port "
                          "to use  57600 1 8 None Xon/Xoff . The preferred way");
    QPushButton* igc =
        Button("IGC", "Get Track", "Download a track in IGC format, Compeo compatible");
    (new QVBoxLayout(igc_frame))->addWidget(igc);

    auto* pilot = new QGroupBox("Pilot Number", this);
    pilot->setObjectName("PilNrfr");
    pilot->setToolTip("Competition Pilot Number Info");
    QPushButton* put = Button("PutPilNr", "Put", "Put the Pilot Number into the Wen_Log");
    QPushButton* query = Button("QueryPilNr", "Query", "Get the Pilot Number from the Wen_Log");
    auto* pil = new QHBoxLayout(pilot);
    pil->addWidget(put);
    pil->addWidget(query);

    auto* zone = new QGroupBox("Time Zone", this);
    zone->setObjectName("Frame2");
    zone->setToolTip("Time Zone offset from GMT, South Africa is +2");
    // The starting "0" is set before textChanged is connected, so building the window does not
    // overwrite the competition's time zone; Form_Load replaces it with the real one.
    auto* zone_box = new QLineEdit("0", this);
    zone_box->setObjectName("Text2");
    zone_box->setToolTip("South Africa is GMT+2");
    QPushButton* store = Button("StoreGMT", "Store",
                                "Save the Time Zone Offset into the WenLog for correct IGC output");
    QPushButton* get = Button(
        "GetTMZ", "Get", "Query the Time Zone Offset stored in the Wen_Log used for IGC Output");
    auto* zl = new QHBoxLayout(zone);
    zl->addWidget(zone_box);
    zl->addWidget(store);
    zl->addWidget(get);

    QPushButton* dump = Button("dumpit", "DUMP", "Dump of the flash memory, used for testing");
    auto* debug = new QLineEdit("0", this);
    debug->setObjectName("idbugtxt");
    debug->setToolTip("Debug Level 0,1,2");
    debug->setMaximumWidth(40);
    QPushButton* save = Button("SaveDefaults", "Save Defaults", "Store the defaults in a ini file");

    auto* grid = new QGridLayout;
    grid->addWidget(pmlr_frame, 0, 0, 2, 2);
    grid->addWidget(port_frame, 0, 2);
    grid->addWidget(igc_frame, 1, 2);
    grid->addWidget(pilot, 2, 0);
    grid->addWidget(zone, 2, 1);
    grid->addWidget(nmea, 2, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dump);
    bottom->addWidget(debug);
    bottom->addWidget(save);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->addWidget(Label4_);
    layout->addWidget(Status_Row());
    layout->addWidget(List1_, 1);
    resize(760, 640);

    // The mode follows clicked, which a setChecked() from code does not emit. That is why
    // Form_Load calls Set_Mode itself after marking Log_It.
    connect(logit, &QRadioButton::clicked, this, [this] { Set_Mode(false); });
    connect(mlr, &QRadioButton::clicked, this, [this] { Set_Mode(true); });
    connect(zone_box, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Only an offset a competition can have becomes its time zone.
        if (const auto n = Wenlog_Whole_Number(From_Q(t)); n && Wenlog_Time_Zone_Ok(*n))
            context_.state.Time_Zone = static_cast<Integer>(*n);
    });
    // Text that is no whole number, or lies outside 16 bits such as "40000", is ignored and the
    // previous level stays in force.
    connect(debug, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (const auto n = Wenlog_Whole_Number(From_Q(t)); n && *n >= INT16_MIN && *n <= INT16_MAX)
            debug_level_ = static_cast<int>(*n);
    });
    // The level is read when the operation begins, so a change typed before the click counts.
    connect(down, &QPushButton::clicked, this, [this] {
        Run_Held([this](Logger_Job& job) { Wenlog_Binary_Download(job, debug_level_); });
    });
    connect(igc, &QPushButton::clicked, this, [this] {
        Run_Held([this](Logger_Job& job) { Wenlog_IGC_Download(job, debug_level_); });
    });
    connect(rcvid, &QPushButton::clicked, this, [this] { Run_Held(Wenlog_Receive_ID); });
    connect(sendid, &QPushButton::clicked, this, [this] { Run_Held(Wenlog_Send_ID); });
    connect(erase, &QPushButton::clicked, this, [this] { Run_Held(Wenlog_Erase_Flash); });
    connect(get, &QPushButton::clicked, this, [this] { Run_Held(Wenlog_Get_Time_Zone); });
    connect(store, &QPushButton::clicked, this, [this] { Run_Held(Wenlog_Store_Time_Zone); });
    connect(query, &QPushButton::clicked, this, [this] { Run_Held(Wenlog_Query_Pilot_Number); });
    connect(put, &QPushButton::clicked, this, [this] { Run_Held(Wenlog_Put_Pilot_Number); });
    connect(dump, &QPushButton::clicked, this,
            [this] { Run_Held([this](Logger_Job& job) { Wenlog_Dump(job, debug_level_); }); });
    connect(start, &QPushButton::clicked, this, [this] { Start_Monitor(); });
    // Clearing the flag ends the loop only once its current read has returned. Start is usable at
    // once, but Start_Monitor drops a press made while the old transfer still runs.
    connect(stop, &QPushButton::clicked, this, [this, start, stop] {
        monitor_running_ = false;
        start->setEnabled(true);
        stop->setEnabled(false);
    });
    // Only the port is stored; the baud rate, the mode and the debug level are not among the keys.
    connect(save, &QPushButton::clicked, this, [this] {
        Save_Device_Settings(context_.state, "WENLOG", Wenlog_Keys(Settings().Port), list_);
    });
}

WenLog::~WenLog() {
    // The monitor runs until told to stop: tell it before the transfer is
    // waited for.
    monitor_running_ = false;
}

// The monitor is told to stop before the base handles the close, since it would not end by itself
// if the base waits for the transfer.
void WenLog::closeEvent(QCloseEvent* event) {
    monitor_running_ = false;
    findChild<QPushButton*>("StopNMEA")->setEnabled(false);
    Logger_Window::closeEvent(event);
}

// The mode is stored first because Show_Mode works from it. MLR then moves to 38400: if 57600 was
// chosen, that button has just been disabled and could not stay the selection. The 38400 button is
// enabled in both modes, so click() takes effect.
void WenLog::Set_Mode(bool mlr) {
    mlr_ = mlr;
    Show_Mode(true);
    if (mlr) findChild<QAbstractButton*>("Baud384")->click();
}

// The three Log_It buttons need both an idle window and Log_It mode; 4800 and 57600 depend on the
// mode alone. So during a Log_It transfer the three are off while both rates stay usable, and in
// MLR mode all five are off.
void WenLog::Show_Mode(bool idle) {
    for (const char* name : {"rcvid", "sendid", "eraseflash"})
        findChild<QWidget*>(name)->setEnabled(idle && !mlr_);
    for (const char* name : {"baud48", "baud576"})
        findChild<QWidget*>(name)->setEnabled(!mlr_);
}

// Drops the press if a transfer runs. Otherwise the Log_It buttons go off, op runs in the job, and
// the closing step restores them through Show_Mode, which takes the mode as it is then and not as
// it was at the start. The QPointer is tested inside Gui_Call, as the window may have gone in the
// meantime.
void WenLog::Run_Held(std::function<void(Logger_Job&)> op) {
    if (Transfer_Running()) return;
    Show_Mode(false);
    QPointer<WenLog> self(this);
    Run([op = std::move(op), self](Logger_Job& job) {
        op(job);
        Gui_Call([&] {
            if (self) self->Show_Mode(true);
        });
    });
}

// The label holds just the latest sentence, while the list collects them all.
void WenLog::Show_Sentence(const std::string& text) {
    Label4_->setText(Message_To_Q(text));
}

// Run_Held has the same guard, but the test is needed here too: without it a press during another
// transfer would empty that transfer's list and enable Stop.
void WenLog::Start_Monitor() {
    if (Transfer_Running()) return;
    list_.Clear();
    // Set before the job starts, because the loop tests it at once and would otherwise end without
    // reading anything.
    monitor_running_ = true;
    findChild<QPushButton*>("StopNMEA")->setEnabled(true);
    QPointer<WenLog> self(this);
    Run_Held([this, self](Logger_Job& job) {
        // The monitor asks for 4800 whatever baud button is chosen.
        job.link.Open_Logger_Port(4800);
        // Both conditions are tested again after every read, including one that brought no
        // sentence, so a silent port does not keep the monitor from ending once its read returns.
        while (monitor_running_ && !job.link.Stopped()) {
            const auto sentence = job.link.Read_Nmea_Sentence(true);
            if (!sentence) continue;
            // The reported length is the text's plus two: a sentence of 70 characters is listed as
            // 72.
            job.list.Add("NMEA record length " +
                         Format_Long(static_cast<Long>(sentence->size()) + 2));
            job.list.Add(*sentence);
            Gui_Call([&] {
                if (self) self->Show_Sentence(*sentence);
            });
        }
    });
}

// Brings the window to its starting state. It also changes shared program state: the current
// pilot's number is reset to 0, so one left from earlier work is not carried into this window.
void WenLog::Form_Load() {
    Program_State& s = context_.state;
    findChild<QLineEdit*>("idbugtxt")->setText("0");
    s.Current_Pilot.Pilot_Number = 0;
    findChild<QPushButton*>("ReadNMEA")->setEnabled(true);
    findChild<QPushButton*>("StopNMEA")->setEnabled(false);
    findChild<QRadioButton*>("LOGITopt")->setChecked(true);
    Set_Mode(false);
    // Port 1 is the default handed in; the value is taken back from the same entry after reading.
    std::vector<Device_Setting> keys = Wenlog_Keys(1);
    Read_Device_Settings(s.Program_Ini_File, "WENLOG", " Reading WENLOG  ", keys, list_);
    Long port = keys[0].Value;
    // A port outside 1 to 32767 falls back to 1, so a stored 0 or 40000 shows as 1 in the box.
    if (port < 1 || port > INT16_MAX) port = 1;
    // This runs the box's handler, which writes the same offset back if Wenlog_Time_Zone_Ok
    // accepts it.
    findChild<QLineEdit*>("Text2")->setText(QString::number(s.Time_Zone));
    Label4_->setText("Using GPS reference date Sunday, Jan 6 1980");
    findChild<QAbstractButton*>("Baud384")->click();
    Set_Status(" Choose  Get Track , Send ID, Erase Memory or Get IGC ", false);
    setWindowTitle(QString::fromLatin1("Wen_Log Data Logger Interface - QV Version %1.%2.%3")
                       .arg(Program_Version.Major)
                       .arg(Program_Version.Minor)
                       .arg(Program_Version.Revision));
    findChild<QLineEdit*>("serialport")->setText(QString::number(port));
    // Clearing comes after the settings are read, so lines added during reading go and the list
    // opens with the three hints alone.
    list_.Clear();
    list_.Add(
        " At registration use the Pilot Number PUT  to enter a Pilot Number into the WenLog ");
    list_.Add(" And adjust the Time Zone if necessary ");
    list_.Add(" For scoring use IGC Get Track ");
}

} // namespace qv
