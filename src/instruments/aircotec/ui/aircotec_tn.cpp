/*
 * Builds the AircotecTN form and runs its serial transfers on a job thread. The boxes and rate
 * options write into Settings as the user edits them; a transfer button goes through Download,
 * rcvwpt_Click or sndwpt_Click to Run, which copies Settings and starts the job with the transfer
 * controls disabled. The job makes the port and the link, does the work and closes the port; then
 * the controls come back and a download is filed and exported. Form_Load has to follow the
 * constructor to fill Settings and the boxes. Closing and destruction both wait for the job, which
 * holds pointers into the window.
 */
#include "aircotec_tn.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "instruments/aircotec/topnav_waypoints.h"
#include "instruments/serial/comm_port.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::aircotec {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, const char* tip = "") {
    auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
    f->setObjectName(name);
    f->setToolTip(QString::fromLatin1(tip));
    return f;
}

// A text box in a frame of its own.
QLineEdit* Box(QWidget* parent, QLayout* into, const char* frame, const char* caption,
               const char* name, const char* tip, const char* text = "") {
    // Qt ownership runs from parent to frame to line edit, so nothing is freed by hand; the caller
    // gets the edit back to read it and connect its signals.
    QGroupBox* f = Frame(parent, frame, caption);
    auto* l = new QVBoxLayout(f);
    auto* e = new QLineEdit(QString::fromLatin1(text), f);
    e->setObjectName(name);
    e->setToolTip(QString::fromLatin1(tip));
    l->addWidget(e);
    into->addWidget(f);
    return e;
}

// Blanks around the number are dropped, so " 42 " gives 42. Empty text, "12a" or a number too
// large for long long gives nullopt, which the callers take as "change nothing".
std::optional<long long> Whole_Number(const QLineEdit* box) {
    bool ok = false;
    const long long n = box->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

// The instrument maker's notes on its PWC2002 interface, summarised.
constexpr const char* Pwc2002_Notes[] = {
    "pwc2002 Datenschnittstelle",
    "PWC2002 wurde fuer die schnelle Uebertragung",
    "der Flugdaten eingefuehrt: Intervalle von 4, 2 und 1 Sekunden",
    "mit 115200, 57600 und 19200 bps.",
    "Sinnvoll ist 4 s bei 57600 bps; liegt kein 4-s-Punkt in einem Sektor",
    "oder Zylinder, wird die Uebertragung mit 1 s wiederholt.",
    "3.1 Datenausgabe",
    "Den Flug im Logbuch waehlen und ueber das Menue TNCOMM/PWC senden;",
    "es bietet sieben Kombinationen an.",
    "PWC2000 mit 10 s und 19200 bps bleibt erhalten,",
    "dazu kommt ein schnelles TNCOMM mit 57600 bps.",
    "3.2 Handshake",
    "XON/XOFF funktioniert bis 19200 bps;",
    "57600 und 115200 bps sind reine Ausgabe ohne Handshake.",
    "3.3 HW-Voraussetzungen am PC",
    "Bei den hohen Raten darf das RS-232-Kabel hoechstens 2 m lang sein,",
    "und der PC braucht eine moderne serielle Schnittstelle.",
    "3.4 SW-Voraussetzungen am PC",
    "Viele Terminalprogramme verlieren beim Empfang Daten;",
    "die ASCII/HEX-Formate zeigen Uebertragungsfehler leicht.",
};

} // namespace

Aircotec_TN::Aircotec_TN(Window_Context& context, Topnav_Port_Factory ports, QWidget* parent)
    : QWidget(parent), context_(context), ports_(std::move(ports)) {
    setObjectName("AircotecTN");
    setWindowTitle("Aircotec Top Navigator and XC-Trainer");
    Set_Back_Colour(this, 0x80FF80);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    QGroupBox* frame2 =
        Frame(this, "Frame2", "Receive Track Data",
              "Have the TN ready for PWC download, press GET PWC here, then press red TN button");
    auto* f2 = new QVBoxLayout(frame2);
    QPushButton* getpwc = Button(
        frame2, "getpwc", "Use PWC 2000 Data",
        "Get TN ready for PWC 2000 data format flight download, FL. > TNCOMM/PWC , so that it "
        "shows 1.start TNCOMM/PWC, press here and immediately the red button for PWC");
    QPushButton* gettnc = Button(frame2, "gettnc", "Use TNC Data Format ",
                                 "For XCT or ATN. Get TN ready to download using 9.6k  TNC format, "
                                 "press here, then immediately the yellow middle button for TNCM ");
    f2->addWidget(getpwc);
    f2->addWidget(gettnc);

    QGroupBox* faster = Frame(frame2, "usepwc2002", "using a faster Baudrate",
                              "Choose a suitable baudrate, not all combinations  are supported "
                              "for the different interfaces ");
    auto* fl = new QHBoxLayout(faster);
    QGroupBox* baudrate = Frame(faster, "baudrate", "Baudrate");
    auto* bl = new QVBoxLayout(baudrate);
    const struct {
        const char* Name;
        const char* Caption;
        const char* Tip;
        Long Rate;
    } options[] = {{"b96", "9600", "For TNC  only", 9600},
                   {"b192", "19200", "The most foolproof ", 19200},
                   {"b576", "57600", "Might work with a USB Serial COM Port adapter", 57600},
                   {"b115", "115200", "Taking a chance ", 115200}};
    // The click handler copies the rate, since the options array is gone once the constructor
    // returns.
    for (const auto& o : options) {
        auto* r = new QRadioButton(QString::fromLatin1(o.Caption), baudrate);
        r->setObjectName(o.Name);
        r->setToolTip(QString::fromLatin1(o.Tip));
        bl->addWidget(r);
        // Kept beside its rate so that Form_Load can tick the option that matches the settings.
        rates_.emplace_back(r, o.Rate);
        // "9600" has no action of its own: the TNC buttons fix that rate.
        if (o.Rate != 9600)
            connect(r, &QRadioButton::clicked, this,
                    [this, rate = o.Rate] { Settings.Baud_Rate = rate; });
    }
    fl->addWidget(baudrate);
    auto* fb = new QVBoxLayout;
    QPushButton* st2002 = Button(faster, "st2002", "PWC2002", "Use the PWC2002 track download");
    QPushButton* mxp =
        Button(faster, "mxp", "MXP2004",
               "Use the MXP2004 Dataformat to get the track info with 19200 or 57.6k baud");
    QPushButton* tnc2004 = Button(faster, "tnc2004", "TNC2004", "TNC is 9.6 or 57 baudrate");
    for (QPushButton* b : {st2002, mxp, tnc2004})
        fb->addWidget(b);
    fl->addLayout(fb);
    f2->addWidget(faster);
    top->addWidget(frame2);

    auto* boxes = new QVBoxLayout;
    serialport_ = Box(this, boxes, "SerFrame1", "Serial Port", "serialport",
                      "The serial port to be used to communicate with the Top Navigator");
    Buftext_ = Box(this, boxes, "BufferSize", "BufferSize", "Buftext",
                   "If you get incomplete, corrupted track downlods, then increase this value. A "
                   "slow computer needs a bigger buffer. But a bigger buffer needs more memory.");
    UseTMZTick_ = new QCheckBox("Use TMZ", this);
    UseTMZTick_->setObjectName("UseTMZTick");
    UseTMZTick_->setToolTip("Tick to add local Timezone to download track times. Some ATN "
                            "download local time , some do UTC");
    boxes->addWidget(UseTMZTick_);
    cctext_ = Box(this, boxes, "CFrame3", "Country", "cctext", "The country code");
    Text2_ = new QLineEdit("TPT", this);
    Text2_->setObjectName("Text2");
    Text2_->setToolTip("TPT or + ");
    boxes->addWidget(Text2_);
    GPSUTCOffset_ = Box(this, boxes, "GPSUTC", "GPS-UTC", "GPSUTCOffset",
                        "Correction in seconds from GPS time to UTC which is used by competitions");
    top->addLayout(boxes);

    auto* wpt = new QVBoxLayout;
    QPushButton* rcvwpt = Button(this, "rcvwpt", "RCV WPT",
                                 "receives one or more  waypoint, in XCT use Sel to send it  ");
    QPushButton* sndwpt = Button(this, "sndwpt", "SND WPT", "Sends Turnpoints to XCT and TN");
    QPushButton* crwpt =
        Button(this, "crwpt", "Create WPT file ",
               "Create a wpt file using the wpt file format and then use the TNCOMM software to "
               "send it to the TopNavigator");
    QPushButton* savesettings =
        Button(this, "savesettings", "Save Settings",
               "Saves the settings used by QV , like serial port, baud rate, country code ... ");
    for (QPushButton* b : {rcvwpt, sndwpt, crwpt, savesettings})
        wpt->addWidget(b);
    wpt->addStretch();
    top->addLayout(wpt);

    // Run routes the link's two label texts to Label1_ and Label2_ through Job_Label_Text; being
    // disabled, they are drawn greyed.
    Label1_ = new QLabel(this);
    Label1_->setObjectName("Label1");
    Label1_->setEnabled(false);
    Label2_ = new QLabel(this);
    Label2_->setObjectName("Label2");
    Label2_->setEnabled(false);
    layout->addWidget(Label1_);
    layout->addWidget(Label2_);
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    layout->addWidget(List1_, 1);
    // Form_Load's hints and the job's messages both go through list_, so it is bound before either
    // can start.
    list_.Bind(List1_);
    resize(760, 640);

    // One transfer at a time; the settings and the waypoint-file window
    // stay at hand meanwhile.
    buttons_ = {getpwc, gettnc, st2002, mxp, tnc2004, rcvwpt, sndwpt, serialport_, baudrate};
    // The rate is set before Download because Run copies Settings when it starts the job. It stays
    // in Settings afterwards, while the ticked rate option does not change.
    connect(getpwc, &QPushButton::clicked, this, [this] {
        Settings.Baud_Rate = 19200;
        Download(Topnav_Format::PWC);
    });
    connect(gettnc, &QPushButton::clicked, this, [this] {
        Settings.Baud_Rate = 9600;
        Download(Topnav_Format::TNC);
    });
    // These three set no rate of their own: they use Settings.Baud_Rate as it stands, from the
    // settings file, a rate option or an earlier transfer button.
    connect(st2002, &QPushButton::clicked, this, [this] { Download(Topnav_Format::PWC); });
    connect(mxp, &QPushButton::clicked, this, [this] { Download(Topnav_Format::MXP); });
    connect(tnc2004, &QPushButton::clicked, this, [this] { Download(Topnav_Format::TNC); });
    connect(rcvwpt, &QPushButton::clicked, this, [this] { rcvwpt_Click(); });
    connect(sndwpt, &QPushButton::clicked, this, [this] { sndwpt_Click(); });
    connect(crwpt, &QPushButton::clicked, this, [this] {
        if (context_.services.host) context_.services.host->Show_Window("CSV2WPT");
    });
    connect(savesettings, &QPushButton::clicked, this, [this] { SaveSettings_Click(); });

    // Text that is no whole number leaves the member as it was.
    connect(serialport_, &QLineEdit::textChanged, this, [this] {
        // textChanged fires at each keystroke, so typing 12 stores 1 and then 12. The range is
        // checked before the narrowing cast: 0 or 40000 leaves the last good port in place.
        if (const auto n = Whole_Number(serialport_); n && *n >= 1 && *n <= 32767)
            Settings.Port_Number = static_cast<Integer>(*n);
    });
    connect(Buftext_, &QLineEdit::textChanged, this, [this] {
        if (const auto n = Whole_Number(Buftext_); n && *n >= 1 && *n <= 32767)
            Settings.Buffer_Size = static_cast<Integer>(*n);
    });
    connect(GPSUTCOffset_, &QLineEdit::textChanged, this, [this] {
        // Zero and negative offsets are valid here, unlike the port and the buffer size, so the
        // whole signed 16-bit range is let through.
        if (const auto n = Whole_Number(GPSUTCOffset_); n && *n >= -32768 && *n <= 32767)
            Settings.Gps_Utc_Offset = static_cast<Integer>(*n);
    });
    // The box keeps the text as typed, while Settings takes what Country_Code_Of makes of it.
    connect(cctext_, &QLineEdit::textChanged, this,
            [this] { Settings.Country_Code = Country_Code_Of(From_Q(cctext_->text())); });
    connect(Text2_, &QLineEdit::textChanged, this,
            [this] { Settings.Turnpoint_Marker = From_Q(Text2_->text()); });
    // Use_Tmz lies outside Settings, so SaveSettings_Click does not pass it on and Form_Load
    // starts with it off.
    connect(UseTMZTick_, &QCheckBox::toggled, this, [this](bool on) { Use_Tmz = on; });

    // The job gets these wrappers in place of the prompter and the list themselves, because it
    // runs on a thread of its own. Without a prompter job_prompter_ stays null, and Run passes
    // that null on to the link.
    if (context_.services.prompter)
        job_prompter_ = std::make_unique<Gui_Thread_Prompter>(*context_.services.prompter);
    job_list_ = std::make_unique<Gui_Thread_Message_List>(list_);
}

// The job holds raw pointers to job_prompter_ and job_list_, so it has to end before the members
// are destroyed.
Aircotec_TN::~Aircotec_TN() {
    Wait();
}

// Order matters: defaults first, then the first Garmin port, then the settings file, so that a
// port read from the file has the last word.
void Aircotec_TN::Form_Load() {
    Settings = Topnav_Settings{};
    Settings.Port_Number = context_.state.Garmin_Comports[0];
    Use_Tmz = false;
    Pause_Count = 1;
    Read_Topnav_Settings(context_.state.Program_Ini_File, Settings, list_);
    // Each setText below can fire a handler that writes into Settings; the country code, for one,
    // would come back through Country_Code_Of. This copy holds the values from before that.
    const Topnav_Settings read = Settings;
    Buftext_->setText(QString::number(read.Buffer_Size));
    serialport_->setText(QString::number(read.Port_Number));
    cctext_->setText(To_Q(read.Country_Code));
    // The pattern pads to two digits: an offset of 5 shows as "05", which Whole_Number reads back
    // as 5.
    GPSUTCOffset_->setText(To_Q(Format_Pattern(read.Gps_Utc_Offset, "00")));
    // The boxes' own handlers ran as for typing; the members stay as read.
    Settings = read;
    // toggled fires just on a change, so Use_Tmz is cleared by hand above and the two agree either
    // way.
    UseTMZTick_->setChecked(false);
    // Qt refuses to uncheck the ticked button of an auto-exclusive group, so exclusivity is lifted
    // around each change. setChecked raises no clicked signal, so the rate handlers do not run. A
    // rate of 57600 ticks that option alone, and one that is not offered, such as 38400, ticks
    // none.
    for (auto& [option, rate] : rates_) {
        // No option at all for a rate that has none (9600 after a TNC transfer).
        option->setAutoExclusive(false);
        option->setChecked(rate != 9600 && rate == Settings.Baud_Rate);
        option->setAutoExclusive(true);
    }
    // Neither list function clears List1, so the hints follow any message that reading the
    // settings left there.
    List_Waypoint_Hints();
    List_Download_Hints();
}

void Aircotec_TN::List_Waypoint_Hints() {
    for (const char* line :
         {" XCT has to be in COM WIRE ( Default is IRDA)", " Then use WAYPT / RECEIVE ",
          " And in QV use SND WPT", " -------------------"})
        list_.Add(line);
}

void Aircotec_TN::List_Download_Hints() {
    for (const char* line :
         {" TN has to be in auto receive mode", " To send waypoints, use the ",
          "Convert/AIRCOTEC/Waypoint Menu Option",
          "Then use the TNCOMM 3.5 software from Aircotec ",
          "to send the wpt file to the Top Navigator or XC Trainer  ",
          " Or try from QV / OTHER/ Aircotec / SND WPT ",
          " Here you can download tracks from a TN or XCT",
          " either by using the PWC or the TNC format ", " PWC only works for the ATN",
          " The XCT has to be in WIRE 9.6K mode ", " 57.6K is not supported",
          " Older Laptops struggle to support that speed"})
        list_.Add(line);
    for (const char* line : Pwc2002_Notes)
        list_.Add(line);
}

// Passes on Settings as it is now, including a rate left by the last transfer button. Without a
// prompter a failed save brings up no message box.
void Aircotec_TN::SaveSettings_Click() {
    if (!Save_Topnav_Settings(context_.state, Settings, list_) && context_.services.prompter)
        context_.services.prompter->Message_Box(" The TOPNAV settings could not be saved");
}

bool Aircotec_TN::Busy() const {
    return job_.Running();
}

void Aircotec_TN::Wait() {
    job_.Wait();
}

// The Baudrate group box is among these widgets, and disabling it disables the rate options inside
// it.
void Aircotec_TN::Set_Buttons(bool enabled) {
    for (QWidget* b : buttons_)
        b->setEnabled(enabled);
}

// Everything the job needs is copied into locals here, and the lambda captures those and not this.
// The settings boxes left enabled can therefore be edited during a transfer without affecting it.
// Callers must change Settings before they call Run. The Wait at the start lets an earlier job
// finish, so two transfers never share job_.
void Aircotec_TN::Run(std::function<void(Topnav_Link&)> work, std::function<void()> done) {
    Wait();
    Topnav_Services s;
    s.prompter = job_prompter_.get();
    s.List1 = job_list_.get();
    s.clock = context_.services.clock;
    s.Set_Label1 = Job_Label_Text(Label1_);
    s.Set_Label2 = Job_Label_Text(Label2_);
    const Topnav_Settings settings = Settings;
    const Integer pause = Pause_Count;
    // The device name is looked up before the job starts, so the job itself does not read
    // context_.
    const std::string device =
        Comm_Port_Device(context_.state.Program_Ini_File, settings.Port_Number);
    Topnav_Port_Factory ports = ports_;
    std::function<void(Topnav_Link&)> setup = Link_Setup;
    // Runs on the transfer's thread, where the port is also made. The factory must return a port,
    // since it is dereferenced at once. The link refers to the port and is declared after it, so
    // it is destroyed first.
    auto job = [=, work = std::move(work)] {
        std::unique_ptr<Comm_Port> port = ports();
        Topnav_Link link(*port, s);
        link.Port_Number = settings.Port_Number;
        link.Device = device;
        link.Baud_Rate = settings.Baud_Rate;
        link.Buffer_Size = settings.Buffer_Size;
        link.Pause_Count = pause;
        // Comes after the fields are filled, so Link_Setup can override any of them, and before
        // the work that uses them.
        if (setup) setup(link);
        work(link);
        link.Close_Topnav_Port();
    };
    // Disabled before the start, so no second transfer can be clicked while this one runs. The
    // closing callback enables the controls again before it calls done; the waypoint transfers
    // pass an empty done, which is skipped.
    Set_Buttons(false);
    job_.Start(this, std::move(job), [this, done = std::move(done)] {
        Set_Buttons(true);
        if (done) done();
    });
}

// The time settings are fixed at the click, so a later change of the offset or of Use TMZ applies
// to the next download.
void Aircotec_TN::Download(Topnav_Format format) {
    const Topnav_Download_Settings settings =
        Topnav_Download_Settings_For(context_.state, Settings.Gps_Utc_Offset, Use_Tmz);
    // Shared by the work, which fills it on the job's thread, and by the follow-up, which files it
    // afterwards. Download returns before either is finished, so a local object would be gone by
    // then.
    auto result = std::make_shared<Topnav_Download>();
    Run([=](Topnav_Link& link) { *result = Run_Topnav_Download(format, link, settings); },
        [this, result] {
            // The export runs just when filing reports success; the && order keeps a download that
            // was not filed out of it.
            if (File_Topnav_Download(context_.state, context_.services, *result) &&
                context_.services.exports)
                context_.services.exports->After_Download(result->Track_File_Path);
        });
}

void Aircotec_TN::rcvwpt_Click() {
    Settings.Baud_Rate = 9600;
    list_.Clear();
    list_.Add(" Assuming baudrate is " + std::to_string(Settings.Baud_Rate));
    const std::string file = Resolve(context_.state.Work_Directory, "tnwpt.csv");
    Run([=](Topnav_Link& link) { Receive_Topnav_Waypoints(link, file); }, {});
}

// File and country are copied at the click. The country is handed over separately because Run puts
// just the port, device, rate, buffer size and pause into the link.
void Aircotec_TN::sndwpt_Click() {
    Settings.Baud_Rate = 9600;
    const std::string file = context_.state.Turnpoint_File;
    const std::string country = Settings.Country_Code;
    Run([=](Topnav_Link& link) { Send_Topnav_Waypoints(link, file, country); }, {});
}

// close() goes through closeEvent, so a double-click during a transfer waits for it too.
void Aircotec_TN::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void Aircotec_TN::closeEvent(QCloseEvent* event) {
    // The port belongs to the transfer, which ends by itself: every wait
    // of it is bounded. A download that ends now is still filed.
    Wait();
    event->accept();
}

} // namespace qv::aircotec
