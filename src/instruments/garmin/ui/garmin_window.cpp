/*
 * Runs the transfers of one receiver from a window that stays usable meanwhile. Set_Comport comes
 * first, as it chooses the port and the download files that the other operations use. The buttons
 * lead to Run, which copies what the transfer needs from the program state, sets busy_ and starts
 * a job; the job talks to the receiver and reaches the window through forwarding lists, a
 * forwarding prompter and Post_Label. When the job has ended, its end callback clears busy_ and
 * enables the controls again. Enable_Controls derives what may be clicked from busy_, the auto
 * mode and two flags.
 */
#include "garmin_window.h"

#include "core/numbers.h"
#include "core/program_state.h"
#include "instruments/garmin/garmin_session.h"
#include "instruments/garmin/garmin_turnpoints.h"
#include "instruments/garmin/garmin_upload.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace qv::garmin {

namespace {

// The layout is given in twips; 15 twips make a pixel at 96 dots an inch.
constexpr int Px(int twips) {
    return twips / 15;
}

// A width of 0 sizes the label to its caption and ignores height; a label with an empty caption
// therefore starts tiny and has to be resized once its text is set.
QLabel* Label(QWidget* parent, const char* name, const char* caption, int left, int top,
              int width = 0, int height = 255) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    if (width > 0)
        l->setGeometry(Px(left), Px(top), Px(width), Px(height));
    else {
        l->move(Px(left), Px(top));
        l->adjustSize();
    }
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top,
                    int width, int height, const char* tip = "") {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(Px(left), Px(top), Px(width), Px(height));
    b->setToolTip(tip);
    return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, int left, int top,
                 int width, const char* tip) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setGeometry(Px(left), Px(top), Px(width), Px(300));
    c->setToolTip(tip);
    return c;
}

QListWidget* List(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const char* tip) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setGeometry(Px(left), Px(top), Px(width), Px(height));
    l->setToolTip(tip);
    return l;
}

// The questions of a transfer: once the operator has answered, the window
// that asked is in front again (the box may have lain over another window,
// which its closing brings forward).
class Front_After_Asking : public Prompter {
  public:
    Front_After_Asking(Prompter& inner, QWidget* window) : inner_(inner), window_(window) {}
    Answer Message_Box(const std::string& text, Buttons buttons,
                       const std::string& title) override {
        // The inner call is evaluated as the argument, so the box has closed and its answer is
        // held before Front raises the window. The other overrides work the same way.
        return Front(inner_.Message_Box(text, buttons, title));
    }
    std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override {
        return Front(inner_.Input_Box(prompt, title, default_text));
    }
    std::optional<std::string> Open_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& filter) override {
        return Front(inner_.Open_File(title, initial_dir, filter));
    }
    std::optional<std::string> Save_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& default_name,
                                         const std::string& filter) override {
        return Front(inner_.Save_File(title, initial_dir, default_name, filter));
    }
    std::optional<uint32_t> Choose_Colour(uint32_t initial) override {
        return Front(inner_.Choose_Colour(initial));
    }

  private:
    template <class T> T Front(T answer) {
        // A window closed during its transfer stays hidden.
        if (window_->isVisible()) {
            window_->raise();
            window_->activateWindow();
        }
        return answer;
    }
    Prompter& inner_;
    QWidget* window_;
};

// The layout was drawn for the original's font; in another font a caption
// may need more room. Each captioned control takes at least the size its
// text needs, the controls to its right in its row move along, and the
// window widens to hold them. The lists and the status line keep their
// place and widen with the window.
void Fit_Captions(QWidget* window, const std::vector<QWidget*>& fixed) {
    constexpr int Gap = 6, Margin = 8;
    std::vector<QWidget*> controls;
    for (QObject* o : window->children())
        if (auto* w = qobject_cast<QWidget*>(o);
            w && std::find(fixed.begin(), fixed.end(), w) == fixed.end())
            controls.push_back(w);
    // Left to right, because a control can only be pushed by one earlier in the order: when its
    // turn comes, its place is final and it can push the next ones.
    std::sort(controls.begin(), controls.end(),
              [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        const QSize need = c->sizeHint();
        c->resize(std::max(c->width(), need.width()), std::max(c->height(), need.height()));
        for (size_t k = i + 1; k < controls.size(); ++k) {
            QWidget* d = controls[k];
            // Two controls share a row when their vertical extents overlap, so different heights
            // and tops do not matter.
            const bool same_row =
                d->y() < c->geometry().bottom() && c->y() < d->geometry().bottom();
            // A control at x 16 that needs 150 pixels ends at 165. A neighbour starting at 160 is
            // less than 6 pixels clear of that and moves to 172, which leaves pixels 166 to 171
            // free.
            if (same_row && d->x() < c->geometry().right() + Gap)
                d->move(c->geometry().right() + 1 + Gap, d->y());
        }
    }
    // Starting from the present width means the window can grow here but not shrink.
    int right = window->width();
    for (QWidget* c : controls)
        right = std::max(right, c->geometry().right() + 1 + Margin);
    // Has to come before setFixedSize: the growth is right minus the window's old width, which
    // would be 0 afterwards.
    for (QWidget* f : fixed)
        f->resize(f->width() + right - window->width(), f->height());
    window->setFixedSize(right, window->height());
}

} // namespace

GARMIN::GARMIN(Window_Context& context, Port_Factory ports, std::shared_ptr<Filing_Turn> turn,
               QWidget* parent)
    : QWidget(parent), context_(context), ports_(std::move(ports)), turn_(std::move(turn)) {
    setObjectName("GARMIN");
    setWindowTitle(" GARMIN GPS Interface");
    setFixedSize(Px(9495), Px(6660));
    setAutoFillBackground(true);
    Label6_ = Label(this, "Label6", "Current Task Directory is", 240, 120, 1935);
    curdir_ = Label(this, "curdir", "", 2400, 120);
    asm_ = Check(this, "asm", "Auto Score Mode", 7560, 360, 1695,
                 "If ticked, then the whole score process is done using defaults.  This would be "
                 "a self service type mode. Do not use it unless you are very sure all works ok. "
                 "It uses the newest Cylinder Score code. Cts out that one has to select Score "
                 "Track... Download - track gets cored - Accept");
    curwpt_ = Label(this, "curwpt", " --", 360, 600);
    getwpt_ = Button(this, "getwpt", "Get WPT", 8040, 720, 1215, 255);
    auto* Label1 =
        Label(this, "Label1", "Connect and Power On the GPS then Press", 240, 1080, 3135);
    UPLOAD_ = Button(this, "UPLOAD", "SEND Turnpoints", 3480, 960, 1695, 495,
                     "To upload into the GPS all the official waypoints of the comp and create an "
                     "encrypted waypoint to indentify the Pilot");
    auto* Label4 = Label(this, "Label4", "to load the  file with the Turnpoints into the GPS", 5280,
                         1080, 3615);
    lstGPSTrk_ =
        List(this, "lstGPSTrk", 120, 1680, 8775, 840, "Nothing that you can do here, go away ");
    lstGPSWpt_ = List(this, "lstGPSWpt", 120, 2760, 8775, 1425,
                      "You can add a waypoint to the list of turnpoints in the UPLOAD.csv file by "
                      "clicking on it");
    // Sorting means a row number says nothing about the order of arrival, so a click passes on the
    // text of the line and not its row.
    lstGPSWpt_->setSortingEnabled(true);
    lblGPS_ = Label(this, "lblGPS", " ", 120, 5160, 9015);
    auto* Label3 = Label(this, "Label3", "Connect and Power On the GPS then Press ", 0, 5760, 3255);
    GetData_ = Button(this, "GetData", "SCORE a Pilot", 3360, 5640, 1455, 495,
                      "Get the track and waypoint data from a GPS to score the pilot. Or use this "
                      "button to get initial turnpoint data for creating a competition.");
    GetData_->setDefault(true);
    auto* Label2 = Label(this, "Label2", " to receive from the GPS the Track and Waypoint data",
                         4920, 5760, 3975);
    cp2upl_ = Button(this, "cp2upl", "CREATE Turnpoint file", 240, 6240, 2055, 315);
    cmdCrpilid_ = Button(this, "cmdCrpilid", "Create a Waypoint with encrypted Pilot ID", 2640,
                         6240, 3495, 315);
    swogps_ = Check(this, "swogps", "Switch off GPS after Download", 6360, 6240, 2535,
                    "when ticked, the GPS will be switched off after a download, to save battery "
                    "and avoid adding more track points in the GPS track memory");
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label6_, curdir_, curwpt_, Label1, Label4, Label3, Label2})
        w->setEnabled(false);
    // From here on the code fills the lists through these wrappers, which a job can reach by way
    // of Gui_Thread_Message_List.
    trk_list_.Bind(lstGPSTrk_);
    wpt_list_.Bind(lstGPSWpt_);
    // curdir and curwpt size to texts set later; they still move along.
    Fit_Captions(this, {lstGPSTrk_, lstGPSWpt_, lblGPS_});

    connect(GetData_, &QPushButton::clicked, this, [this] { GetData_Click(); });
    connect(getwpt_, &QPushButton::clicked, this, [this] { getwpt_Click(); });
    connect(UPLOAD_, &QPushButton::clicked, this, [this] { UPLOAD_Click(); });
    connect(cmdCrpilid_, &QPushButton::clicked, this, [this] { cmdCrpilid_Click(); });
    // clicked, unlike toggled, is not emitted by setChecked, so the ticks that Form_Load sets do
    // not write back into the program state.
    connect(asm_, &QCheckBox::clicked, this, [this](bool on) { asm_Click(on); });
    connect(swogps_, &QCheckBox::clicked, this, [this](bool on) { swogps_Click(on); });
    connect(cp2upl_, &QPushButton::clicked, this, [this] { cp2upl_Click(); });
    connect(lstGPSWpt_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstGPSWpt_Click(item->text()); });
}

GARMIN::~GARMIN() {
    // Going already: the end of the transfer must not close it again.
    close_when_done_ = false;
    // The job and its callbacks hold this and use the window's lists, labels and protocols_, so
    // they must have finished before the members go.
    Wait_For_Transfer();
}

void GARMIN::Set_Comport(int port_index) {
    port_index_ = port_index;
    const Program_State& s = context_.state;
    Form_Load();
    const Garmin_Port port = Garmin_Port_For(s, static_cast<Integer>(port_index_));
    setWindowTitle(To_Q("Using for Garmin GPS Comport " + Format_Long(port.Comm_Number)));
    // Kept for later as well: creating the turnpoint file and clicking a waypoint read the same
    // files that the transfers of this port write.
    files_ = Garmin_Download_Files_For(s, static_cast<Integer>(port_index_));
    curwpt_->setText(
        Message_To_Q(" Using " + files_.Waypoint_File_Name + " and " + files_.Track_File_Name));
    curdir_->setText(Path_To_Q(s.Task_Directory));
    Fit_Path_Labels();
    // The window shows at once; the identification runs behind it.
    Run(Operation::Identify);
}

void GARMIN::Form_Load() {
    const Program_State& s = context_.state;
    Set_Back_Colour(this, s.Instrument_Colour);
    Place_Top_Right();
    Set_Status(" ", false);
    cp2upl_->setToolTip(Message_To_Q("Copy all the waypoints  to " + s.Turnpoint_File +
                                     " This will overwrite the existing turnpoint data!"));
    cmdCrpilid_->setToolTip(
        To_Q("Create a Waypoint called " + s.Comp_ID + " to identify the pilot"));
    swogps_->setChecked(s.Switch_Off_GPS_After_Download != "N");
    asm_->setChecked(s.Auto_Mode == "Y");
    if (context_.services.lstTask) context_.services.lstTask->Clear();
    trk_list_.Clear();
    wpt_list_.Clear();
    // These hints stand in the track list until GetData_Click clears it for a download.
    for (const char* line :
         {" To create a Turnpoint file, use ", " Score a Pilot ",
          " And once the Waypoints are received from the GPS use ", " Create Turnpoint file "})
        trk_list_.Add(line);
    Enable_Controls();
}

void GARMIN::Fit_Path_Labels() {
    constexpr int Gap = 6;
    const auto fit = [](QLabel* l, int right_limit, bool wrap) {
        l->setToolTip(l->text());
        // Measured with wrapping off, since the size hint of a wrapped label does not give the
        // width of the text on one line.
        l->setWordWrap(false);
        const int natural = l->sizeHint().width();
        l->setWordWrap(wrap);
        // Takes the natural width or the room up to the limit, whichever is less, and at least 1
        // should the limit lie left of the label. The tool tip keeps the full text readable when
        // it is cut.
        const int width = std::max(1, std::min(natural, right_limit - l->x()));
        l->resize(width, wrap ? l->heightForWidth(width) : l->sizeHint().height());
    };
    // The files wrap (at " and ") before the controls to their right; a
    // second line takes the free room above, clear of the row below.
    fit(curwpt_, std::min(asm_->x(), getwpt_->x()) - Gap, true);
    curwpt_->move(curwpt_->x(), std::min(Px(600), UPLOAD_->y() - 2 - curwpt_->height()));
    fit(curdir_, width() - 2 * Gap, false);
}

void GARMIN::Place_Top_Right() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The frame counts: its right edge goes to the screen's. Before the
    // window is first shown its frame is not known yet.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect available = screen->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide that starts at
    // 0, a window of 640 with borders of 1 on each side goes to 1920 - 642 = 1278.
    move(available.right() + 1 - (width() + frame.left() + frame.right()), available.top());
}

void GARMIN::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing places the window, so a place the operator gave it later survives
    // hiding and showing.
    if (placed_) return;
    placed_ = true;
    Place_Top_Right();
    // A window manager may put its frame round the window only now.
    QTimer::singleShot(0, this, [this] {
        if (frameGeometry().right() > QGuiApplication::primaryScreen()->availableGeometry().right())
            Place_Top_Right();
    });
}

// Has to be called after a change to busy_, Auto_Mode, cp2upl_ready_ or waypoints_listed_, as
// nothing else brings the controls into line. In auto mode scoring stays available while the other
// transfers are locked.
void GARMIN::Enable_Controls() {
    const bool idle = !busy_;
    const bool manual = context_.state.Auto_Mode != "Y";
    GetData_->setEnabled(idle);
    for (QPushButton* b : {getwpt_, UPLOAD_, cmdCrpilid_})
        b->setEnabled(idle && manual);
    cp2upl_->setEnabled(idle && manual && cp2upl_ready_);
    lstGPSWpt_->setEnabled(idle && waypoints_listed_);
    lstGPSTrk_->setEnabled(false);
    asm_->setEnabled(idle);
    swogps_->setEnabled(idle);
}

// For the GUI thread only, and it sets the colour both ways. A job uses Post_Label instead, whose
// plain texts leave the colour alone, so a red status stays red until this or GetData_Click sets
// black.
void GARMIN::Set_Status(const std::string& text, bool red) {
    lblGPS_->setText(Message_To_Q(text));
    lblGPS_->setStyleSheet(red ? "color: red" : "color: black");
}

void GARMIN::Post_Label(const std::string& control, const std::string& text, bool red) {
    std::lock_guard lock(labels_mutex_);
    // One entry per control, so a newer text replaces one not yet shown and a fast transfer cannot
    // flood the event queue.
    Pending_Label& p = labels_[control];
    p.Text = text;
    // Set but not taken back while the entry waits: a plain text that replaces a red one before it
    // was shown still turns the label red.
    if (red) p.Red = true;
    // A call of Show_Labels is already queued and will pick up this text too: 40 posts before the
    // GUI gets round to it cost one call.
    if (labels_posted_) return;
    labels_posted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Show_Labels(); }, Qt::QueuedConnection);
}

void GARMIN::Show_Labels() {
    std::map<std::string, Pending_Label> labels;
    {
        std::lock_guard lock(labels_mutex_);
        // The entries are taken and the flag is cleared under one lock, so a post that follows
        // queues a new call and is not lost. The widgets are changed after the lock is released,
        // which keeps the job from waiting for them.
        labels.swap(labels_);
        labels_posted_ = false;
    }
    for (const auto& [control, p] : labels) {
        // Finds the label by the object name given in the constructor; a name that no label has is
        // skipped.
        auto* l = findChild<QLabel*>(To_Q(control));
        if (!l) continue;
        l->setText(Message_To_Q(p.Text));
        if (p.Red) l->setStyleSheet("color: red");
        // These two are sized to their text, so a new text needs a new fit; lblGPS has a fixed
        // width.
        if (l == curwpt_ || l == curdir_) Fit_Path_Labels();
    }
}

void GARMIN::GetData_Click() {
    if (busy_) return;
    trk_list_.Clear();
    wpt_list_.Clear();
    // Set before the download has run, but without effect until it ends: Enable_Controls also asks
    // for busy_ to be false.
    cp2upl_ready_ = waypoints_listed_ = true;
    lblGPS_->setStyleSheet("color: black");
    setWindowTitle(" Getting info from Garmin ");
    for (const char* w : {"Task_Draw", "Select_Task_Dir", "Cylinder", "Task_Info"})
        context_.host.Unload_Window(w);
    Run(Operation::Score);
}

void GARMIN::getwpt_Click() {
    if (busy_) return;
    wpt_list_.Clear();
    if (context_.services.lstTask) context_.services.lstTask->Clear();
    cp2upl_ready_ = waypoints_listed_ = true;
    Run(Operation::Get_Waypoints);
}

void GARMIN::UPLOAD_Click() {
    // The auto mode is tested here as well as in Enable_Controls, so a call that does not come
    // from the enabled button is held to the same rule.
    if (busy_ || context_.state.Auto_Mode == "Y") return;
    // The list is about to hold the uploaded turnpoints, not a download.
    waypoints_listed_ = false;
    Run(Operation::Upload);
}

void GARMIN::cmdCrpilid_Click() {
    if (busy_ || context_.state.Auto_Mode == "Y") return;
    Run(Operation::Pilot_ID);
}

void GARMIN::asm_Click(bool ticked) {
    Program_State& s = context_.state;
    s.Auto_Mode = ticked ? "Y" : "N";
    if (ticked) {
        s.Auto_Redo = "N";
        s.Auto_Score = "N";
    } else {
        // Unticking makes the CREATE button available even when this window has not downloaded
        // anything yet.
        cp2upl_ready_ = true;
    }
    Enable_Controls();
}

void GARMIN::swogps_Click(bool ticked) {
    context_.state.Switch_Off_GPS_After_Download = ticked ? "Y" : "N";
}

void GARMIN::cp2upl_Click() {
    if (busy_ || !context_.services.prompter) return;
    Create_Turnpoint_File(context_.state, *context_.services.prompter, files_.Waypoint_File_Name);
}

void GARMIN::lstGPSWpt_Click(const QString& line) {
    if (busy_ || !context_.services.prompter) return;
    // Already on the GUI thread with no job running, so the callback writes the status directly
    // and need not post it.
    Add_Listed_Waypoint(context_.state, *context_.services.prompter, From_Q(line),
                        files_.Waypoint_File_Name,
                        [this](const std::string& text) { Set_Status(text, false); });
}

void GARMIN::Run(Operation operation) {
    // One job per window at a time: protocols_ is written by the job without a lock, and replacing
    // job_ would destroy a job still running.
    if (busy_) return;
    Program_State& state = context_.state;
    const Services& gui = context_.services;
    // Copied on the GUI thread before the job starts, so a setting changed during the transfer
    // does not reach it half-way. The lambda holds copies of these and references only to state
    // and gui.
    const Garmin_Port port = Garmin_Port_For(state, static_cast<Integer>(port_index_));
    const Garmin_Download_Files files = files_;
    const bool switch_off = state.Switch_Off_GPS_After_Download == "Y";
    const std::string comp_directory = state.Comp_Directory;
    const Upload_Settings upload = Upload_Settings_For(state);
    // Set before the job starts, so that no click can start a second one in between.
    busy_ = true;
    Enable_Controls();
    job_ = std::make_unique<Serial_Job>([=, this, &state, &gui] {
        // The port object belongs to the job body and goes with it when the transfer ends.
        std::unique_ptr<Comm_Port> comm = ports_();
        Front_After_Asking front(*gui.prompter, this);
        Gui_Thread_Prompter prompter(front);
        // An optional, because the program may have no task list; s.lstTask is then null.
        std::optional<Gui_Thread_Message_List> lstTask;
        if (gui.lstTask) lstTask.emplace(*gui.lstTask);
        Gui_Thread_Message_List lstGPSTrk(trk_list_), lstGPSWpt(wpt_list_);
        Garmin_Services s;
        // s points at locals of this body. The link is declared after them and is therefore
        // destroyed first, so it does not outlive what it uses.
        s.prompter = &prompter;
        s.lstTask = lstTask ? &*lstTask : nullptr;
        s.lstGPSTrk = &lstGPSTrk;
        s.lstGPSWpt = &lstGPSWpt;
        s.clock = &serial_clock_;
        // Label texts are posted and do not hold up the transfer, whereas the caption goes through
        // Gui_Call, whose lambda refers to the caller's text and so has to run before the call
        // returns.
        s.Set_Status_Red = [this](const std::string& text) { Post_Label("lblGPS", text, true); };
        s.Set_Label = [this](const std::string& control, const std::string& text) {
            Post_Label(control, text, false);
        };
        s.Set_Caption = [this](const std::string& text) {
            Gui_Call([&] { setWindowTitle(Message_To_Q(text)); });
        };
        s.Comp_Directory = comp_directory;
        Garmin_Link link(*comm, s);
        link.Port_Index = static_cast<Integer>(port_index_);
        Job_Pilot_Identification pilots(state, gui);
        switch (operation) {
        case Operation::Identify:
            Identify_Transfer(link, port, protocols_);
            break;
        case Operation::Get_Waypoints: {
            Get_WPT_Transfer(link, port, protocols_, files, pilots);
            // In the filing turn, so that no filing sees the pilot change.
            const std::lock_guard turn(turn_->Mutex);
            // The job thread holds the turn while it waits for the GUI thread. Taking the same
            // mutex on the GUI thread could therefore block both for good.
            Gui_Call([&] { Make_Job_Pilot_Current(state, pilots); });
            break;
        }
        case Operation::Upload: {
            State_Pilot_ID_Source ids(state, gui);
            Upload_Turnpoints(link, port, protocols_, upload, ids);
            break;
        }
        case Operation::Pilot_ID: {
            State_Pilot_ID_Source ids(state, gui);
            Upload_Pilot_ID_Waypoint(link, port, protocols_, ids);
            break;
        }
        case Operation::Score: {
            // Runs before the turn is taken, so windows can download side by side and only the
            // filing waits.
            const Score_Download d =
                Score_A_Pilot_Transfer(link, port, protocols_, files, switch_off, pilots);
            // One filing at a time: wait for the turn, then file on the GUI
            // thread in one go, so no other window's pilot comes between.
            const std::lock_guard turn(turn_->Mutex);
            Gui_Call([&] {
                // A second set of services for code that already runs on the GUI thread: it gets
                // the list and the status directly, without the forwarding made for the job.
                Garmin_Services window;
                window.lstGPSTrk = &trk_list_;
                window.Set_Status_Red = [this](const std::string& t) { Set_Status(t, true); };
                // Shows the texts still waiting from the download first; shown later, they would
                // cover the status that the filing sets.
                Show_Labels();
                // Before the filing, so that the download is filed with this job's pilot as the
                // current one.
                Make_Job_Pilot_Current(state, pilots);
                File_Garmin_Download(state, gui, d, files, window);
            });
            break;
        }
        }
    });
    job_->Start([this] {
        // The last posts may still be waiting in labels_; the queued call that comes later finds
        // the map empty and does nothing.
        Show_Labels();
        Record_Garmin_Receiver(context_.state, protocols_);
        // Cleared before the two steps that follow: Enable_Controls would otherwise leave the
        // controls locked, and closeEvent would only hide the window again.
        busy_ = false;
        Enable_Controls();
        if (close_when_done_) close();
    });
}

void GARMIN::Wait_For_Transfer() {
    // The end of the job body is not the end of the transfer: busy_ is cleared by the callback
    // given to Start, so events are processed until that has run. Without a job there is nothing
    // to wait for.
    if (job_) job_->Wait();
    while (busy_)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void GARMIN::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void GARMIN::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // The transfer runs to its end (a track on its way is still filed)
        // while the rest of the program stays usable; the window goes once
        // the transfer has ended.
        close_when_done_ = true;
        hide();
        event->ignore();
        return;
    }
    // Reached at once when no transfer runs, or through the close() in the end callback once a
    // hidden window's transfer is over.
    QWidget::closeEvent(event);
}

} // namespace qv::garmin
