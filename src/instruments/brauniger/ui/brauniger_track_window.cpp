/*
 * Downloads one flight on a worker thread and turns it into a track on request. GETTRK_Click
 * copies what the worker needs and starts it; the worker writes lines to a temporary file and
 * reports progress through atomics and queued calls. When it has ended, done_ runs once on the GUI
 * thread, either from the queued completion or from Wait, and commits or discards the file.
 * score_Click, closing and a new download all go through Stop_Receiving first, so they see a
 * finished result.
 */
#include "brauniger_track_window.h"

#include "brauniger_windows.h"
#include "core/paths.h"
#include "formats/igc_reader.h"
#include "instruments/serial/device_settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::brauniger {

namespace {

// The texts and names in which the two windows differ.
struct Track_Texts {
    const char* Caption;
    Long Back_Colour;
    const char* Frame;
    Long Frame_Colour;
    const char* Frame_Tip;
    const char* GETTRK_Tip;
    const char* Saveset;
    const char* GETTRK_Load;
    const char* Label2_Load;
    const char* GETTRK_Scoring;
    const char* Igc_File;
    const char* Track_File;
    const char* Source;
};

// Both text sets are filled by position. A field added to Track_Texts needs its text at the same
// place in each set, because most neighbours share a type and a shifted text would still compile.
constexpr Track_Texts Compeo2_Texts{
    "FLYTEC 5030  Compeo Galileo Track download",
    0x80FF80,
    "Galileo/COMPEO / Flytec 5030",
    0x00FF00,
    "Process from Compeo cable",
    "Request a IGC Track. Go into Flight Analysis on your Compeo first",
    "Save COMPEO Interface Settings",
    " Get Track from Compeo/5030 ",
    " Compeo/5030 Sound must be switched on  ",
    " Score Track from Compeo/5030",
    "COMPEO.igc",
    "COMPEO_trk.csv",
    "COMPEO_DOWNLOAD",
};

constexpr Track_Texts Competino2_Texts{
    "Competino / Compeo Track download",
    0x8080FF,
    "COMPETINO / Flytec 5020",
    0x00C0C0,
    "Process from Competino cable",
    "Request a IGC Track. Go into Flight Analysis on your Competino first",
    "Save COMPETINO Interface Settings",
    " Get Track from Competino ",
    " Competino Sound must be switched on  ",
    " Score Track from Compeo/Competino ",
    "COMPETINO.igc",
    "COMPETINO_trk.csv",
    "COMPETINO_DOWNLOAD",
};

const Track_Texts& Texts_Of(const Brauniger_Model& model) {
    // Compares addresses, not contents: the window must be given the Competino_Model object
    // itself, since a copy of it would get the Compeo texts. The reference returned is to a
    // constant and stays valid.
    return &model == &Competino_Model ? Competino2_Texts : Compeo2_Texts;
}

// Reading and saving the settings needs a message list, and this window has none to show; the
// lines are dropped here.
class Discarding_List : public Message_List {
  public:
    void Add(const std::string&) override {}
    void Clear() override {}
};

constexpr Long Button_Face = 0xE0E0E0;
constexpr Long Score_Green = 0x00FF00;

} // namespace

Brauniger_Track_Window::Brauniger_Track_Window(Window_Context& context,
                                               const Brauniger_Model& model, Port_Factory ports,
                                               QWidget* parent)
    : QWidget(parent), context_(context), model_(model), ports_(std::move(ports)) {
    // The context and the model are kept by reference and must outlive the window. The captions
    // set here for the buttons are provisional: Form_Load replaces those of GETTRK and score and
    // fills Label2.
    const Track_Texts& t = Texts_Of(model);
    setObjectName(To_Q(std::string(model.Score_Window)));
    setWindowTitle(QString::fromLatin1(t.Caption));
    Set_Back_Colour(this, t.Back_Colour);

    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QString::fromLatin1(t.Frame), this);
    frame->setObjectName("frCompetino");
    frame->setToolTip(QString::fromLatin1(t.Frame_Tip));
    frame->setAutoFillBackground(true);
    Set_Back_Colour(frame, t.Frame_Colour);
    auto* inner = new QVBoxLayout(frame);
    txtCommPort_ = new QLineEdit("1", frame);
    txtCommPort_->setObjectName("txtCommPort");
    txtCommPort_->setToolTip("Competino cable is connected to COM Port");
    auto* label1 = new QLabel("Date must be dd/MMM/yyyy", frame);
    label1->setObjectName("Label1");
    label1->setAutoFillBackground(true);
    Set_Back_Colour(label1, 0x0000FF);
    auto* saveset = new QPushButton(QString::fromLatin1(t.Saveset), frame);
    saveset->setObjectName("saveset");
    saveset->setToolTip("Keep your default COM port in a ini file");
    GETTRK_ = new QPushButton("Get Track", frame);
    GETTRK_->setObjectName("GETTRK");
    GETTRK_->setToolTip(QString::fromLatin1(t.GETTRK_Tip));
    Label2_ = new QLabel(frame);
    Label2_->setObjectName("Label2");
    score_ = new QPushButton("Score", frame);
    score_->setObjectName("score");
    score_->setToolTip("Score the pilot");
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtCommPort_, label1, saveset, GETTRK_, Label2_, score_})
        inner->addWidget(w);
    layout->addWidget(frame);
    auto* exit = new QPushButton("Exit", this);
    exit->setObjectName("cmdExit");
    layout->addWidget(exit);

    connect(txtCommPort_, &QLineEdit::textChanged, this, [this] { txtCommPort_Change(); });
    connect(saveset, &QPushButton::clicked, this, [this] { saveset_Click(); });
    connect(GETTRK_, &QPushButton::clicked, this, [this] { GETTRK_Click(); });
    connect(score_, &QPushButton::clicked, this, [this] { score_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });

    // The worker may not open a message box itself, so it gets this wrapper in place of the
    // prompter. Without a prompter the pointer stays null, and the worker tests for that.
    if (context_.services.prompter)
        job_prompter_ = std::make_unique<Gui_Thread_Prompter>(*context_.services.prompter);
}

Brauniger_Track_Window::~Brauniger_Track_Window() {
    // The worker uses stop_, lines_, g_seen_ and progress_posted_ through `this`, so it must have
    // ended before the members go.
    Stop_Receiving();
}

static std::vector<Device_Setting> Track_Settings(const Brauniger_Track_Window& w) {
    return Brauniger_Settings_Keys(w.Model(), w.Port_Number, w.Buffer_Size);
}

void Brauniger_Track_Window::Form_Load() {
    const Track_Texts& t = Texts_Of(model_);
    Port_Number = 1;
    Buffer_Size = Brauniger_Buffer_Size;
    std::vector<Device_Setting> keys = Track_Settings(*this);
    Discarding_List none;
    Read_Device_Settings(context_.state.Program_Ini_File, model_.Section, model_.Reading_Line, keys,
                         none);
    // Brauniger_Settings_Keys puts the port first, so keys[0] is the port. A value outside 1 to
    // 32767 leaves port 1.
    if (keys[0].Value >= 1 && keys[0].Value <= 32767)
        Port_Number = static_cast<Integer>(keys[0].Value);
    // The buffer size read from the ini file into keys[1] is not taken over; the constant applies.
    Buffer_Size = Brauniger_Buffer_Size;
    // When this changes the text, txtCommPort_Change runs and parses the same number back into
    // Port_Number.
    txtCommPort_->setText(QString::number(Port_Number));
    Set_Score(false);
    score_->setText(" score ");
    GETTRK_->setText(QString::fromLatin1(t.GETTRK_Load));
    Label2_->setText(QString::fromLatin1(t.Label2_Load));
}

void Brauniger_Track_Window::txtCommPort_Change() {
    // The number at the start of the box; a box without one keeps the port.
    const std::string text = From_Q(txtCommPort_->text().trimmed());
    size_t digits = 0;
    // Six digits at most keep std::stoi within int. "3abc" gives port 3, and "40000" is cut to
    // 32767 below so that it fits Integer.
    while (digits < text.size() && digits < 6 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0) {
        Port_Number = 0;
        return;
    }
    const int n = std::stoi(text.substr(0, digits));
    Port_Number = static_cast<Integer>(std::min(n, 32767));
}

void Brauniger_Track_Window::saveset_Click() {
    Discarding_List none;
    Save_Device_Settings(context_.state, model_.Section, Track_Settings(*this), none);
}

void Brauniger_Track_Window::Set_Score(bool enabled) {
    score_->setEnabled(enabled);
    Set_Back_Colour(score_, enabled ? Score_Green : Button_Face);
}

bool Brauniger_Track_Window::Receiving() const {
    return job_ && job_->Running();
}

void Brauniger_Track_Window::Wait() {
    if (!job_) return;
    job_->Wait();
    // exchange empties done_ before the call, so the queued completion that may still be waiting
    // finds nothing and the result is filed once.
    if (auto done = std::exchange(done_, {})) done();
    // Delivers the queued calls the ended worker left behind. Otherwise an old completion could
    // arrive after the next GETTRK_Click and run the new download's done_ while its worker is
    // still receiving.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void Brauniger_Track_Window::Stop_Receiving() {
    // Set before the wait, so that the receive can end early and done_, run from Wait, knows not
    // to open a message box.
    stop_ = true;
    Wait();
}

void Brauniger_Track_Window::Show_Progress() {
    // Cleared before lines_ is read: a line that arrives after this point posts a new call, so its
    // count is not lost.
    progress_posted_ = false;
    // A count posted before the receive ended is older than what its end shows.
    if (!Receiving()) return;
    Label2_->setText(QString::number(lines_.load()));
    // The G line can arrive before the receive has ended. The button is offered at once, and
    // pressing it ends the receive.
    if (g_seen_ && !score_->isEnabled()) {
        Set_Score(true);
        score_->setText(" Download complete, press here to score");
        score_->repaint();
    }
}

void Brauniger_Track_Window::GETTRK_Click() {
    Set_Score(false);
    score_->setText(" score");
    Stop_Receiving();
    job_.reset();

    Track_File_Path = Join(context_.state.Work_Directory, Texts_Of(model_).Track_File);
    Igc_File_Path = Join(context_.state.Work_Directory, Texts_Of(model_).Igc_File);
    GETTRK_->setText(Message_To_Q("using " + Igc_File_Path));
    Line_Count = 0;
    complete_ = false;
    context_.state.Current_Pilot.Pilot_Number = 0;

    // The old worker has been waited for above and the new one has not started, so nobody else
    // touches these flags while they are reset.
    stop_ = false;
    lines_ = 0;
    g_seen_ = false;
    progress_posted_ = false;
    // Everything from here to the receipt is copied or created on the GUI thread, so the worker
    // reads no widget and a later edit of the port box does not reach a running download.
    const Integer number = Port_Number;
    const std::string device = Comm_Port_Device(context_.state.Program_Ini_File, number);
    const int buffer = static_cast<int>(Buffer_Size);
    Clock* clock = context_.services.clock;
    Prompter* prompter = job_prompter_.get();
    Port_Factory ports = ports_;
    auto file = std::make_shared<Igc_Temp_File>(Igc_File_Path);
    // Shared by the worker, which fills it, and done_, which reads it. The two never overlap,
    // because done_ runs only after the worker has ended, so no lock is needed.
    auto receipt = std::make_shared<Igc_Receipt>();
    // The queued calls are addressed to the application object, so Qt does not drop them when the
    // window is destroyed. Each one tests this pointer instead.
    QPointer<Brauniger_Track_Window> self = this;
    job_ = std::make_unique<Serial_Job>([=, this] {
        std::unique_ptr<Comm_Port> port = ports();
        // The file comes before opening the port: if it cannot be created, the instrument is never
        // asked for a flight. The early returns leave the file to done_, which discards it.
        if (!file->Open()) {
            receipt->End = Igc_End::Write_Failed;
            return;
        }
        // A true result means that the port did not open.
        if (Open_Igc_Port(*port, number, device, buffer)) {
            if (prompter)
                prompter->Message_Box("ERROR: serial port not initialized", Buttons::OK, "QV");
            receipt->End = Igc_End::Port_Closed;
            return;
        }
        port->Set_On_Comm([prompter](int code) {
            const std::string_view text = Comm_Event_Text(code);
            if (!text.empty() && prompter)
                prompter->Message_Box(std::string(text), Buttons::OK, "QV");
        });
        if (!port->Output(Nmea_Sentence_Bytes(Igc_Request))) {
            receipt->End = Igc_End::Port_Closed;
            port->Close();
            return;
        }
        Igc_Receive_Options options;
        options.Stop = &stop_;
        *receipt = Receive_IGC_Lines(*port, *clock, options, [&](std::string_view line) {
            if (!file->Write_Line(line)) return false;
            ++lines_;
            if (!line.empty() && line[0] == 'G') g_seen_ = true;
            // Only the first line since the last display posts a call. If 500 lines arrive between
            // two turns of the GUI thread, it gets one call, not 500, and shows the newest count.
            if (!progress_posted_.exchange(true))
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self] {
                        if (self) self->Show_Progress();
                    },
                    Qt::QueuedConnection);
            return true;
        });
        port->Close();
        file->Close();
    });
    done_ = [this, file, receipt] {
        // Commit is tried only for a complete receipt, so an incomplete flight never takes the
        // place of the IGC file. If Complete() is still true in the other branch, it was the
        // commit that failed.
        if (receipt->Complete() && file->Commit()) {
            complete_ = true;
        } else {
            file->Discard();
            if (receipt->Complete()) {
                // Whole, but not written out: no flight to offer.
                receipt->End = Igc_End::Write_Failed;
                receipt->G_Seen = false;
            }
        }
        Line_Count = receipt->Lines;
        Label2_->setText(QString::number(Line_Count));
        Set_Score(complete_);
        if (complete_) {
            score_->setText(" Download complete, press here to score");
        } else if (receipt->End != Igc_End::Port_Closed || receipt->Lines > 0) {
            // A port that closed before the first line does not get here; a failed opening has
            // already had its message box from the worker.
            const std::string text = Igc_Receipt_Text(*receipt);
            Label2_->setText(Message_To_Q(text));
            // After Stop_Receiving the user has moved on, so the text goes to the label only.
            if (context_.services.prompter && !stop_)
                context_.services.prompter->Message_Box(text, Buttons::OK, "QV");
        }
    };
    // The instrument may take its time, or never answer: the window says
    // that it waits until the first line or the end of the wait.
    Label2_->setText(
        To_Q(" Waiting for the flight from the " + std::string(model_.Section) + " ..."));
    job_->Start([self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (!self) return;
                if (auto d = std::exchange(self->done_, {})) d();
            },
            Qt::QueuedConnection);
    });
}

void Brauniger_Track_Window::score_Click() {
    const Track_Texts& t = Texts_Of(model_);
    // The IGC file and the port close: what has come is the download.
    Stop_Receiving();
    GETTRK_->setText(QString::fromLatin1(t.GETTRK_Scoring));
    // done_ has run by now and set both values. An incomplete download ends here, even if its G
    // line had already turned the button green.
    if (Line_Count <= 0 || !complete_) return;
    Label2_->setText(" Creating csv ");
    const IGC_Read_Result read = Convert_IGC_To_Track(Igc_File_Path, Track_File_Path);
    // From here Line_Count counts the fixes of the track, no longer the lines received.
    Line_Count = read.Fixes;
    // A partly readable file is reported but still scored with the fixes it gave; only a file
    // without fixes ends the scoring.
    if (!read.Complete && context_.services.prompter)
        context_.services.prompter->Message_Box(Describe_Partial_Read(read), Buttons::OK, "QV");
    if (Line_Count <= 0) return;
    // The pilot must be known before the track is handed on with the shared state. The download
    // has released its port by now, so the instrument's window can open it for the waypoint list.
    Find_Brauniger_Pilot(context_.host, std::string(model_.Window));
    Label2_->setText(" Rename to pilot id and analyze");
    Hand_On_Track(context_.state, context_.services, t.Source, Track_File_Path, Line_Count,
                  Igc_File_Path, true);
}

void Brauniger_Track_Window::closeEvent(QCloseEvent* event) {
    Stop_Receiving();
    event->accept();
}

// The model alone separates the two windows: texts, file names and settings section follow from
// it.
Compeo2::Compeo2(Window_Context& context, Port_Factory ports, QWidget* parent)
    : Brauniger_Track_Window(context, Compeo_Model, std::move(ports), parent) {}

Competino2::Competino2(Window_Context& context, Port_Factory ports, QWidget* parent)
    : Brauniger_Track_Window(context, Competino_Model, std::move(ports), parent) {}

} // namespace qv::brauniger
