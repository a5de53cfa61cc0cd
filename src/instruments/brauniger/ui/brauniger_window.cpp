/*
 * Builds the instrument's main window and runs its transfers one at a time on a worker thread.
 * Each transfer goes through Run, which waits for the previous one, copies the settings, gives the
 * work a link of its own and disables the buttons until the end. Results travel in a shared object
 * from the work to the done step, which alone updates the program state. An upload can lead to a
 * second transfer: its done step offers to send the pilot identification, and that calls Run
 * again.
 */
#include "brauniger_window.h"

#include "core/paths.h"
#include "core/pilot_id.h"
#include "instruments/brauniger/brauniger_upload.h"
#include "instruments/brauniger/brauniger_waypoints.h"
#include "instruments/serial/device_settings.h"
#include "instruments/serial/pilot_id_upload.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace qv::brauniger {

namespace {

// The texts in which the two windows differ.
struct Window_Texts {
    const char* Caption;
    const char* Srint;
    const char* Srint_Tip;
    const char* Frmser_Tip;
    const char* Serialport_Tip;
    const char* Frmsend;
    const char* Cofast_Tip;
    const char* Crpilid_Tip;
    const char* Frmreq;
    const char* NewScore_Tip;
    const char* Pbrsnp_Tip;
    const char* Reqwpt_Tip;
    const char* Reqrte_Tip;
    const char* Saveset;
    const char* Name;        // in the instructions
    const char* Upload_Line; // instruction line 17
};

// Filled by position, and every field is a const char*, so two swapped texts compile without a
// warning. Keep the order of Window_Texts.
constexpr Window_Texts Compeo_Texts{
    "Braeuniger COMPEO Serial Interface ",
    " Braeuniger Compeo Serial Communication Interface  ",
    "Switch Compeo sound on",
    "Defines the Serial COM port which connects to the Compeo",
    "The Serial Port used to communicate with the Compeo",
    "Send Turnpoints to Compeo",
    "Use compatible  waypoint format,this is the preferred way",
    "Create an encrypted Pilot ID in the Compeo as a waypoint to identify the pilot number when "
    "downloading track data",
    "From Compeo",
    "Download a track and score it",
    "Get the serial info and owner info , switch COMPEO into Menu mode, plugin cable, then press "
    "this button",
    "Download the waypoints, switch COMPEO into Menu mode, connect cable, then press this button",
    "Switch COMPEO into Menu mode, connect cable, then press this button to get the route info ",
    "Save COMPEO Interface Settings",
    "COMPEO",
    " For sending Turnpoints to the COMPEO / COMPEO ",
};

constexpr Window_Texts Competino_Texts{
    "FLYTEC 5020 / Braeuniger COMPETINO Serial Interface ",
    " Braeuniger Competino Serial Communication Interface  ",
    "Activate sound on device to get some feedback",
    "Defines the Serial COM port which connects to theCompetino",
    "The Serial Port used to communicate with the Galileo",
    "Send Turnpoints to Competino",
    "Use compatible  waypoint format, this is the recommended way",
    "Create an encrypted Pilot ID in the Competino as a waypoint to identify the pilot number when "
    "downloading track data",
    "From Competino",
    "Download track and score it",
    "Get the serial info and owner info , swith GALILEO into Menu mode, plugin cable, then press "
    "this button",
    "Download the waypoints, switch GALILEO into Menu mode, connect cable, then press this button",
    "Switch Galileo into Menu mode, connect cable, then press this button to get the route info ",
    "Save COMPETINO Interface Settings",
    "COMPETINO",
    " For sending Turnpoints to the COMPETINO / Competino ",
};

const Window_Texts& Texts_Of(const Brauniger_Model& model) {
    // Identity of the model object decides, not its contents; anything but Competino_Model itself
    // gets the Compeo texts.
    return &model == &Competino_Model ? Competino_Texts : Compeo_Texts;
}

std::vector<std::string> Instruction_Lines(const Window_Texts& t) {
    // A std::string, so that + joins it with the literals around it; two plain character pointers
    // could not be added.
    const std::string n = t.Name;
    return {" On your PC set the Serial Port to 57600, 8, None, 1",
            " and Xon/Xoff ",
            " For a track download ",
            " Switch on your " + n + " WITHOUT the cable plugged in",
            " Switch " + n + " to Menu / Flightmemory ",
            " and select a flight ",
            " Make sure the beep sound is active on the " + n,
            " Plug in the cable into the " + n + " ",
            " Then press either the Score1 or Score2 button ",
            " If there is problems, try " + n + "2 Menu Option instead",
            " Check , change, the COMx port settings in your hardware",
            " try  a USB serial port ",
            " To improve CPU speed there is no visual feedback",
            " " + n + " sends data too fast for slower computers",
            " Wait for the 2nd beep to indicate that download is finished",
            " ",
            t.Upload_Line,
            " Main setup menu / Waypoints  and Sound On ",
            " for every waypoint sent, the device makes a beep",
            " Afterwards use the Esc and Waypoints again ",
            " to see the updated list ",
            " make sure you do not reach the 200 waypoints limit"};
}

} // namespace

// The parent owns the button and deletes it. Caption and tip are read as Latin-1, so a letter
// stored as UTF-8 outside ASCII would show as two or more wrong characters.
QPushButton* Named_Button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

QGroupBox* Named_Frame(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
    f->setObjectName(name);
    f->setToolTip(QString::fromLatin1(tip));
    return f;
}

Brauniger_Window::Brauniger_Window(Window_Context& context, const Brauniger_Model& model,
                                   Port_Factory ports, QWidget* parent)
    : QWidget(parent), context_(context), model_(model), ports_(std::move(ports)) {
    const Window_Texts& t = Texts_Of(model);
    // The name is a view that need not end in a null character, so its length is passed along.
    setObjectName(QString::fromLatin1(model.Window.data(), static_cast<int>(model.Window.size())));
    setWindowTitle(QString::fromLatin1(t.Caption));
    Set_Back_Colour(this, 0xC0C0FF);

    auto* layout = new QVBoxLayout(this);
    QGroupBox* srint = Named_Frame(this, "Srint", t.Srint, t.Srint_Tip);
    auto* frames = new QHBoxLayout(srint);

    QGroupBox* frmser = Named_Frame(srint, "frmser", "Serial Port", t.Frmser_Tip);
    auto* ser = new QVBoxLayout(frmser);
    serialport_ = new QLineEdit("1", frmser);
    serialport_->setObjectName("serialport");
    serialport_->setToolTip(QString::fromLatin1(t.Serialport_Tip));
    ser->addWidget(serialport_);
    ser->addStretch();
    frames->addWidget(frmser);

    QGroupBox* frmsend = Named_Frame(srint, "frmsend", t.Frmsend);
    auto* send = new QVBoxLayout(frmsend);
    QPushButton* cofast = Named_Button(frmsend, "cofast", "Compatible", t.Cofast_Tip);
    QPushButton* gafast =
        Named_Button(frmsend, "gafast", "COMPEO", "use Brauniger waypoint Format ");
    QPushButton* crpilid = Named_Button(frmsend, "crpilid", "Create a Pilot ID ", t.Crpilid_Tip);
    for (QPushButton* b : {cofast, gafast, crpilid})
        send->addWidget(b);
    frames->addWidget(frmsend);

    QGroupBox* frmreq = Named_Frame(srint, "frmreq", t.Frmreq);
    auto* req = new QVBoxLayout(frmreq);
    QPushButton* score = Named_Button(frmreq, "NewScore", "Score", t.NewScore_Tip);
    QPushButton* pbrsnp = Named_Button(frmreq, "pbrsnp", "Request Serial Number", t.Pbrsnp_Tip);
    QPushButton* reqwpt = Named_Button(frmreq, "reqwpt", "Request Waypoint List", t.Reqwpt_Tip);
    QPushButton* reqrte = Named_Button(frmreq, "reqrte", "Request Route", t.Reqrte_Tip);
    // Also left out of buttons_ below: Set_Buttons(true) runs after each transfer and would
    // otherwise enable it.
    reqrte->setEnabled(false);
    for (QPushButton* b : {score, pbrsnp, reqwpt, reqrte})
        req->addWidget(b);
    frames->addWidget(frmreq);
    layout->addWidget(srint);

    // Must come before Bind_Seams, which wraps list_ for the worker, so that the list is bound to
    // its widget from the start.
    Add_Label1_And_List1(layout);
    QPushButton* saveset = Named_Button(this, "saveset", t.Saveset, "");
    layout->addWidget(saveset);
    resize(640, 520);

    // The buttons that are locked during a transfer. Stop is not among them, as Set_Buttons
    // switches it the opposite way.
    buttons_ = {cofast, gafast, crpilid, score, pbrsnp, reqwpt, saveset};
    connect(cofast, &QPushButton::clicked, this, [this] { cofast_Click(); });
    connect(gafast, &QPushButton::clicked, this, [this] { gafast_Click(); });
    connect(crpilid, &QPushButton::clicked, this, [this] { crpilid_Click(); });
    connect(score, &QPushButton::clicked, this, [this] { NewScore_Click(); });
    connect(pbrsnp, &QPushButton::clicked, this, [this] { pbrsnp_Click(); });
    connect(reqwpt, &QPushButton::clicked, this, [this] { reqwpt_Click(); });
    connect(saveset, &QPushButton::clicked, this, [this] { saveset_Click(); });
    connect(serialport_, &QLineEdit::textChanged, this, [this] { serialport_Change(); });
    Bind_Seams();
}

// Makes no widgets, only the wrappers. buttons_ is then empty, and serialport_ and cmdStop_ exist
// only if the class built on this one creates them, which is why Set_Buttons tests both.
Brauniger_Window::Brauniger_Window(Window_Context& context, const Brauniger_Model& model,
                                   Port_Factory ports, Own_Layout, QWidget* parent)
    : QWidget(parent), context_(context), model_(model), ports_(std::move(ports)) {
    Bind_Seams();
}

void Brauniger_Window::Add_Label1_And_List1(QVBoxLayout* layout) {
    cmdStop_ = Named_Button(this, "cmdStop", "Stop", "End the waypoint list or track download");
    cmdStop_->setEnabled(false);
    // Only raises the flag. The worker sees it at its next check and ends by itself, so the window
    // does not block here.
    connect(cmdStop_, &QPushButton::clicked, this, [this] { stop_ = true; });
    layout->addWidget(cmdStop_, 0, Qt::AlignLeft);
    Label1_ = new QLabel(this);
    Label1_->setObjectName("Label1");
    Label1_->setEnabled(false);
    layout->addWidget(Label1_);
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    layout->addWidget(List1_, 1);
    list_.Bind(List1_);
}

// A worker must not touch widgets, so it gets wrappers around the prompter and the list.
// job_prompter_ stays null when the context has no prompter.
void Brauniger_Window::Bind_Seams() {
    if (context_.services.prompter)
        job_prompter_ = std::make_unique<Gui_Thread_Prompter>(*context_.services.prompter);
    job_list_ = std::make_unique<Gui_Thread_Message_List>(list_);
}

Brauniger_Window::~Brauniger_Window() {
    // The running job holds pointers to stop_ and model_, so it is told to stop and waited for
    // before the members are destroyed.
    stop_ = true;
    Wait();
}

std::vector<Device_Setting> Brauniger_Settings_Keys(const Brauniger_Model& m, Integer port,
                                                    Long buffer) {
    // The order matters to callers: both windows read the port from keys[0]. They also share these
    // keys and the model's section, so a port saved in one is what the other loads.
    return {{std::string(m.Port_Key), std::string(m.Port_Line), port},
            {std::string(m.Buffer_Key), std::string(m.Buffer_Line), buffer}};
}

static std::vector<Device_Setting> Settings_Keys(const Brauniger_Window& w) {
    return Brauniger_Settings_Keys(w.Model(), w.Port_Number, w.Buffer_Size);
}

void Brauniger_Window::Form_Load() {
    Buffer_Size = Brauniger_Buffer_Size;
    Port_Number = 1;
    // Built after the two defaults are set, so the keys start with port 1 and the standard buffer
    // size.
    std::vector<Device_Setting> keys = Settings_Keys(*this);
    Read_Device_Settings(context_.state.Program_Ini_File, model_.Section, model_.Reading_Line, keys,
                         list_);
    // A port number must be a COM port; anything else keeps port 1.
    if (keys[0].Value >= 1 && keys[0].Value <= 32767)
        Port_Number = static_cast<Integer>(keys[0].Value);
    // The instrument sends faster than small buffers keep up with.
    Buffer_Size = Brauniger_Buffer_Size;
    serialport_->setText(QString::number(Port_Number));
    // Removes the lines that reading the settings has listed, so that the window opens with the
    // instructions alone.
    list_.Clear();
    for (const std::string& line : Instruction_Lines(Texts_Of(model_)))
        list_.Add(line);
}

void Brauniger_Window::serialport_Change() {
    bool ok = false;
    const int n = serialport_->text().trimmed().toInt(&ok);
    // The whole text must be a number in range. While the box is empty or holds "3x" or "40000",
    // the last good port stays in force.
    if (ok && n >= 1 && n <= 32767) Port_Number = static_cast<Integer>(n);
}

void Brauniger_Window::saveset_Click() {
    Save_Device_Settings(context_.state, model_.Section, Settings_Keys(*this), list_);
}

void Brauniger_Window::NewScore_Click() {
    if (context_.services.host)
        context_.services.host->Show_Window(std::string(model_.Score_Window));
}

bool Brauniger_Window::Busy() const {
    return job_.Running();
}

void Brauniger_Window::Wait() {
    job_.Wait();
}

void Brauniger_Window::Set_Buttons(bool enabled) {
    for (QPushButton* b : buttons_)
        b->setEnabled(enabled);
    // The port box is locked as well, so during a transfer it shows the port in use.
    if (serialport_) serialport_->setEnabled(enabled);
    if (cmdStop_) cmdStop_->setEnabled(!enabled);
}

void Brauniger_Window::Run(std::function<void(Brauniger_Link&)> work, std::function<void()> done,
                           bool wait) {
    // One transfer at a time: stop_ and the job object are reused below, and the previous worker
    // must have finished with both.
    Wait();
    Brauniger_Services s;
    s.prompter = job_prompter_.get();
    s.List1 = job_list_.get();
    s.clock = context_.services.clock;
    // Label and caption are set through these wrappers, since the work calls them from its own
    // thread.
    s.Set_Label = Job_Label_Text(Label1_);
    s.Set_Caption = Job_Window_Caption(this);
    // Copied on the GUI thread, because the job must not read members that the user can change
    // while it runs.
    const Integer number = Port_Number;
    const std::string device = Comm_Port_Device(context_.state.Program_Ini_File, number);
    const Long buffer = Buffer_Size;
    const double pause = Pause_Seconds;
    const Brauniger_Model* model = &model_;
    Port_Factory ports = ports_;
    // Cleared only after the wait. Earlier, it would take back a Stop meant for the previous
    // transfer; not at all, and that old Stop would end this one at once.
    stop_ = false;
    const std::atomic<bool>* stop = &stop_;
    // Captures copies and two pointers into the window, to the model and to stop_. They stay valid
    // because the destructor waits for the job.
    auto job = [=, work = std::move(work)] {
        std::unique_ptr<Comm_Port> port = ports();
        Brauniger_Link link(*port, *model, s);
        link.Stop = stop;
        link.Port_Number = number;
        link.Device = device;
        link.Buffer_Size = buffer;
        link.Pause_Seconds = pause;
        work(link);
        // Closes the port on every normal return of the work, whether or not the work closed it
        // already. The link is declared after the port and so is destroyed before it.
        link.Close_Brauniger_Port();
    };
    Set_Buttons(false);
    job_.Start(this, std::move(job), [this, done = std::move(done)] {
        // Before done, not after: done may start the next transfer, as the pilot question does,
        // and enabling the buttons afterwards would unlock them while that one runs.
        Set_Buttons(true);
        if (done) done();
    });
    if (wait) Wait();
}

void Brauniger_Window::Download_Waypoints(bool wait) {
    const std::string file =
        Resolve(context_.state.Work_Directory, std::string(model_.Waypoint_File));
    const bool find = Find_Mode != 0;
    const std::string comp_id = context_.state.Comp_ID;
    const Integer pilot = context_.state.Current_Pilot.Pilot_Number;
    // Owned jointly by the work and the done step, because this function may return long before
    // either has run.
    auto result = std::make_shared<Waypoint_Download>();
    Run(
        [=](Brauniger_Link& link) {
            *result = Download_Brauniger_Waypoints(link, file, find, comp_id, pilot);
        },
        [this, result] {
            // Without an identification waypoint the current pilot stays as it was. The state is
            // changed here and not in the work, which runs on another thread.
            if (!result->Pilot) return;
            context_.state.Current_Pilot.Pilot_Number = result->Pilot->Number;
            context_.state.Current_Pilot.Pilot_Name = result->Pilot->Name;
        },
        wait);
}

void Brauniger_Window::reqwpt_Click() {
    // find_id leaves the mode at -1, so it is reset here; otherwise a plain list request would
    // change the current pilot.
    Find_Mode = 0;
    Download_Waypoints(false);
}

void Brauniger_Window::find_id() {
    Find_Mode = -1;
    // Waits for the transfer, unlike the button, because the caller needs the pilot and not just a
    // started download.
    Download_Waypoints(true);
}

void Brauniger_Window::pbrsnp_Click() {
    // The answer is dropped because the request itself puts it into the list and the label. The
    // empty done step is allowed for in Run.
    Run([](Brauniger_Link& link) { Request_Serial_Number(link); }, {});
}

void Brauniger_Window::Upload(int form) {
    const std::string file = context_.state.Turnpoint_File;
    auto result = std::make_shared<Upload_Result>();
    Run(
        [=](Brauniger_Link& link) {
            *result = Upload_Turnpoints(link, file, static_cast<Upload_Form>(form));
        },
        [this, result] {
            // Nothing more is tried on a port that did not open.
            if (result->Port_Ok) Ask_Pilot_ID();
        });
}

void Brauniger_Window::cofast_Click() {
    Upload(static_cast<int>(Upload_Form::Compatible));
}

void Brauniger_Window::gafast_Click() {
    Upload(static_cast<int>(Upload_Form::Compeo));
}

void Brauniger_Window::Ask_Pilot_ID() {
    // closing_ is set while closeEvent waits for a transfer. A done step that runs in that time
    // must not ask a question or start another transfer on a window about to close.
    if (closing_ || !context_.services.prompter) return;
    if (context_.services.prompter->Message_Box(std::string(Add_Pilot_ID_Question), Buttons::Yes_No,
                                                "QV") == Answer::Yes)
        Send_Pilot_Id_Waypoint();
}

void Brauniger_Window::crpilid_Click() {
    Send_Pilot_Id_Waypoint();
}

void Brauniger_Window::Send_Pilot_Id_Waypoint() {
    const std::optional<Waypoint_Record> wp =
        Create_Pilot_ID_Waypoint(context_.state, context_.services);
    // Without a waypoint nothing is sent, listed or logged.
    if (!wp) return;
    Label1_->setText(To_Q(wp->Comment));
    const std::string sentence = Pilot_ID_Waypoint_Sentence(*wp, context_.state.Comp_ID);
    list_.Add(sentence);
    // Starts as false, so a send that does not succeed leaves no entry in the log.
    auto sent = std::make_shared<bool>(false);
    const bool pause_after = Pause_After_Pilot_Id;
    Run(
        [=](Brauniger_Link& link) {
            *sent = Send_Pilot_ID_Sentence(link, sentence);
            // The pause comes while the link still exists, before Run closes the port.
            if (pause_after) link.Wait_One_Second();
        },
        [this, sent] {
            if (*sent)
                Log_Pilot_ID_Upload(context_.state, context_.services, model_.Upload_Source,
                                    model_.Pilot_Log_Source);
        });
}

void Brauniger_Window::mouseDoubleClickEvent(QMouseEvent*) {
    // Goes through closeEvent, so a double click during a transfer also stops it and waits.
    close();
}

void Brauniger_Window::closeEvent(QCloseEvent* event) {
    // The port belongs to the transfer, which ends by itself: every wait
    // of it is bounded, and a download stops reading.
    closing_ = true;
    // After closing_ and before the wait: the flag lets a download end early, and closing_ must
    // already hold when its done step runs.
    stop_ = true;
    Wait();
    // Closing a Qt widget hides it unless it is set to be deleted, so the same window can be shown
    // again and must then be able to ask for the pilot identification.
    closing_ = false;
    event->accept();
}

// Nothing but the model is fixed here; it selects the texts, the waypoint file, the settings
// section and the matching score window.
Compeo::Compeo(Window_Context& context, Port_Factory ports, QWidget* parent)
    : Brauniger_Window(context, Compeo_Model, std::move(ports), parent) {}

Competino::Competino(Window_Context& context, Port_Factory ports, QWidget* parent)
    : Brauniger_Window(context, Competino_Model, std::move(ports), parent) {}

} // namespace qv::brauniger
