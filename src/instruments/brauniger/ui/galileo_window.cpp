/*
 * Builds a window whose buttons start serial transfers, and turns a downloaded flight into a track
 * for the rest of the program. The constructor lays out and connects the controls; Form_Load has
 * to follow it, to replace the start values with the stored settings. Edits in the delay and
 * buffer boxes go straight into members, but reach the settings file only when the user saves.
 * Transfers go through the base class's Run, which does the port work on a job thread; a flight
 * download then continues on the GUI thread with the conversion and the handing on of the track.
 */
#include "galileo_window.h"

#include "core/paths.h"
#include "formats/igc_reader.h"
#include "instruments/brauniger/brauniger_track.h"
#include "instruments/brauniger/brauniger_upload.h"
#include "instruments/brauniger/brauniger_waypoints.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::brauniger {

namespace {

// Gives the frame a new layout holding one line edit, so the frame must not have a layout yet. The
// start text is set before a handler is connected and therefore changes no member.
QLineEdit* Box(QGroupBox* frame, const char* name, const char* text, const char* tip) {
    auto* layout = new QVBoxLayout(frame);
    auto* box = new QLineEdit(QString::fromLatin1(text), frame);
    box->setObjectName(name);
    box->setToolTip(QString::fromLatin1(tip));
    layout->addWidget(box);
    return box;
}

// The box's whole number; nullopt for anything else.
std::optional<int> Whole(const QLineEdit* box) {
    bool ok = false;
    const int n = box->text().trimmed().toInt(&ok);
    // These are the limits of a signed 16-bit number, so the Delay handler can narrow the result
    // to Integer. " 12 " gives 12, while "", "1.5" and "40000" give nullopt.
    if (!ok || n < -32768 || n > 32767) return std::nullopt;
    return n;
}

// Form_Load adds these to the message list in this order, one entry for each string.
constexpr const char* Instructions[] = {
    " On your PC set the Serial Port to 57600, 8, None, 1",
    " and Xon/Xoff ",
    " For a track download ",
    " Switch on your Compeo WITHOUT the cable plugged in",
    " Switch COMPEO to Menu / Flightmemory ",
    " and select a flight ",
    " Make sure the beep sound is active on the Compeo",
    " Plug in the cable into the Compeo ",
    " Then press either the Score1 or Score2 button ",
    " If there is problems, increase the buffer",
    " Check , change, he COMx port settings in my hardware",
    " try  a USB serial port ",
    " Or try the WenLog interface ",
    " To improve CPU speed there is no visual feedback",
    " Compeo sends data too fast for slower computers",
    " Wait for the 2nd beep to indicate that download is finished",
    " ",
    " For sending Turnpoints to the Compeo / Competino ",
    " Main setup menu / Waypoints  and Sound On ",
    " for every waypoint sent, the device makes a beep",
    " Afterwards use the Esc and Waypoints again ",
    " to see the updated list ",
    " make sure you do not reach the 200 waypoints limit",
};

} // namespace

Galileo::Galileo(Window_Context& context, Port_Factory ports, QWidget* parent)
    : Brauniger_Window(context, Galileo_Model, std::move(ports), Own_Layout{}, parent) {
    // The pilot-ID waypoint goes out as the Compeo's does, the same name
    // field that the pilot search reads back, and is followed by one more
    // pause.
    Pause_After_Pilot_Id = true;
    setObjectName("Galileo");
    setWindowTitle("old Braeuniger Galileo / COMPEO  Serial Interface -");
    auto* layout = new QVBoxLayout(this);
    QGroupBox* srint =
        Named_Frame(this, "Srint", " Braeuniger Compeo Serial Communication Interface  ",
                    "Galileo sound must be on");
    auto* frames = new QHBoxLayout(srint);

    auto* settings = new QVBoxLayout;
    QGroupBox* frmser = Named_Frame(srint, "frmser", "Serial Port",
                                    "Defines the Serial COM port which connects to the Galileo");
    serialport_ =
        Box(frmser, "serialport", "1", "The Serial Port used to communicate with the Galileo");
    QGroupBox* frmdelay =
        Named_Frame(srint, "frmdelay", "Delay",
                    "Increase this in case you have trouble with feeding a GALILEO "
                    "some waypoints");
    delaytext_ = Box(frmdelay, "delaytext", "1",
                     "In case the PC is too fast, it increases the time wasting between each "
                     "waypoint send");
    QGroupBox* frmbuf = Named_Frame(srint, "frmbuf", "BufferSize");
    Buftext_ = Box(frmbuf, "Buftext", "1024",
                   "If you get incomplete, corrupted track downlods, then increase this value. A "
                   "slow computer needs a bigger buffer. But a bigger buffer needs more memory.");
    for (QGroupBox* f : {frmser, frmdelay, frmbuf})
        settings->addWidget(f);
    frames->addLayout(settings);

    QGroupBox* frmsend = Named_Frame(srint, "frmsend", "Send Turnpoint to Compeo");
    auto* send = new QHBoxLayout(frmsend);
    QGroupBox* slow = Named_Frame(frmsend, "frmslow", "Slow");
    auto* slow_layout = new QVBoxLayout(slow);
    QPushButton* sendwpt =
        Named_Button(slow, "sendwpt", " Compatible ",
                     "Send a WPT012 waypoint format to the device which must be in "
                     "MENU mode and beep sound on, then plugin cable");
    QPushButton* sendGwpt =
        Named_Button(slow, "sendGwpt", " COMPEO",
                     "Use Galileo's 17 character for a waypoint name format. "
                     "Galileo must be in MENU mode, and beep sound active, then "
                     "plugin cable");
    slow_layout->addWidget(sendwpt);
    slow_layout->addWidget(sendGwpt);
    QGroupBox* fast = Named_Frame(frmsend, "frmfast", "Fast");
    auto* fast_layout = new QVBoxLayout(fast);
    QPushButton* cofast =
        Named_Button(fast, "cofast", "Compatible",
                     "Sendinga compatible  waypoint without opening and close in between");
    QPushButton* gafast = Named_Button(
        fast, "gafast", "COMPEO",
        "sending a Galileo Format waypoint without doing an open and close  each time");
    fast_layout->addWidget(cofast);
    fast_layout->addWidget(gafast);
    send->addWidget(slow);
    send->addWidget(fast);
    frames->addWidget(frmsend);

    QGroupBox* frmreq = Named_Frame(srint, "frmreq", "From Compeo");
    auto* req = new QVBoxLayout(frmreq);
    QPushButton* rqtrk =
        Named_Button(frmreq, "rqtrk", "Score1",
                     "To download an IGC track,  switch the GALILEO into Flightmemory and select a "
                     "Flight, then plugin cable and press this button ");
    QPushButton* score2 = Named_Button(frmreq, "Score2", "Score2",
                                       "Score track  using another IO approach, has some sort of a "
                                       "delay in it, be patient");
    QPushButton* pbrsnp =
        Named_Button(frmreq, "pbrsnp", "Request Serial Number",
                     "Get the serial info and owner info , swith GALILEO into Menu "
                     "mode, plugin cable, then press this button");
    QPushButton* reqwpt =
        Named_Button(frmreq, "reqwpt", "Request Waypoint List",
                     "Download the waypoints, switch GALILEO into Menu mode, connect "
                     "cable, then press this button");
    QPushButton* reqrte =
        Named_Button(frmreq, "reqrte", "Request Route",
                     "Switch Galileo into Menu mode, connect cable, then press this "
                     "button to get the route info ");
    reqrte->setEnabled(false);
    for (QPushButton* b : {rqtrk, score2, pbrsnp, reqwpt, reqrte})
        req->addWidget(b);
    frames->addWidget(frmreq);
    layout->addWidget(srint);

    QPushButton* crpilid =
        Named_Button(this, "crpilid", "Create a Pilot ID ",
                     "Create an encrypted Pilot ID in the Galileo as a waypoint to "
                     "identify the pilot number when downloading track data");
    QPushButton* saveset = Named_Button(this, "saveset", "Save COMPEO Interface Settings", "");
    layout->addWidget(crpilid);
    layout->addWidget(saveset);
    // Supplies the label and the list that Form_Load and the downloads write to, so it has to run
    // before either. Called last, it places them below the buttons.
    Add_Label1_And_List1(layout);
    resize(760, 560);

    // These buttons are disabled while a transfer runs, so a new button that starts one belongs in
    // this list. reqrte is left out because it has to stay disabled after a transfer too.
    buttons_ = {sendwpt, sendGwpt, cofast, gafast, rqtrk, score2, pbrsnp, reqwpt, crpilid, saveset};
    connect(sendwpt, &QPushButton::clicked, this,
            [this] { Galileo_Upload(Upload_Form::Compatible, false); });
    connect(sendGwpt, &QPushButton::clicked, this,
            [this] { Galileo_Upload(Upload_Form::Compeo, false); });
    connect(cofast, &QPushButton::clicked, this,
            [this] { Galileo_Upload(Upload_Form::Compatible, true); });
    connect(gafast, &QPushButton::clicked, this,
            [this] { Galileo_Upload(Upload_Form::Compeo, true); });
    connect(rqtrk, &QPushButton::clicked, this, [this] { Download_Flight(true); });
    connect(score2, &QPushButton::clicked, this, [this] { Download_Flight(false); });
    connect(pbrsnp, &QPushButton::clicked, this, [this] { pbrsnp_Click(); });
    connect(reqwpt, &QPushButton::clicked, this, [this] { reqwpt_Click(); });
    connect(crpilid, &QPushButton::clicked, this, [this] { crpilid_Click(); });
    connect(saveset, &QPushButton::clicked, this, [this] { Galileo_Save(); });
    connect(serialport_, &QLineEdit::textChanged, this, [this] { serialport_Change(); });
    // Text that is no valid number, such as a box emptied while typing, leaves the last valid
    // count in force. Set_Pause must follow a change of the count, because the transfers use
    // Pause_Seconds and not Pause_Count.
    connect(delaytext_, &QLineEdit::textChanged, this, [this] {
        if (const auto n = Whole(delaytext_)) Pause_Count = static_cast<Integer>(*n);
        Set_Pause();
    });
    // Only 1 to 32767 can be typed in; "0", an empty box or "40000" keep the previous size.
    connect(Buftext_, &QLineEdit::textChanged, this, [this] {
        if (const auto n = Whole(Buftext_); n && *n > 0) Buffer_Size = *n;
    });
}

// The same list serves reading and saving, built from the window's current values. Form_Load picks
// the results out by position (0 port, 1 delay, 2 buffer), so a change of order here has to be
// made there as well.
static std::vector<Device_Setting> Galileo_Keys(const Galileo& w) {
    return {{"COMPEO_COMPORT", " COMPEO_COMPORT is ", w.Port_Number},
            {"COMPEO_DELAY", " COMPEO_DELAY is ", w.Pause_Count},
            {"COMPEO_BUFFER_SIZE", " COMPEO_Buffer SIZE is ", w.Buffer_Size}};
}

// The pause is one second longer than the count: 0 gives 1.0 seconds and the default of 1 gives
// 2.0. The sum is formed as a double, so the largest count cannot overflow.
void Galileo::Set_Pause() {
    Pause_Seconds = Pause_Count + 1.0;
}

// Hides the base class's Form_Load, which is not virtual: a call through a Brauniger_Window
// pointer would run the base version instead. Call it on a Galileo.
void Galileo::Form_Load() {
    // The defaults have to be set before Galileo_Keys is called, since it copies them into the
    // list as the values that hold when a key is not in the file.
    Port_Number = 1;
    Pause_Count = 1;
    Buffer_Size = Default_In_Buffer_Size;
    std::vector<Device_Setting> keys = Galileo_Keys(*this);
    Read_Device_Settings(context_.state.Program_Ini_File, "COMPEO", " Reading COMPEO  ", keys,
                         list_);
    // Each value is checked before it is narrowed to Integer. A stored port of 0 or 40000 is
    // passed over and port 1 stays in use.
    if (keys[0].Value >= 1 && keys[0].Value <= 32767)
        Port_Number = static_cast<Integer>(keys[0].Value);
    if (keys[1].Value >= -32768 && keys[1].Value <= 32767)
        Pause_Count = static_cast<Integer>(keys[1].Value);
    // The file may hold a larger buffer than the box accepts, as no upper limit applies here.
    if (keys[2].Value > 0) Buffer_Size = keys[2].Value;
    Set_Pause();
    // The Delay box keeps its "1" while the delay read is the one in use.
    serialport_->setText(QString::number(Port_Number));
    // Setting the text runs the box's own handler. A size of 65536 is too large for Whole, so the
    // handler ignores it and Buffer_Size keeps the value just read.
    Buftext_->setText(QString::number(Buffer_Size));
    Label1_->setText(" Outdated code, use COMPEO  or COMPETINO instead ");
    // Clears away what the settings read has put into the list, so that the instructions stand
    // alone.
    list_.Clear();
    for (const char* line : Instructions)
        list_.Add(line);
}

// Writes the values in force, not the box texts: with "abc" in the Delay box the last valid count
// is saved.
void Galileo::Galileo_Save() {
    Save_Device_Settings(context_.state, "COMPEO", Galileo_Keys(*this), list_);
}

void Galileo::Galileo_Upload(Upload_Form form, bool fast) {
    // The path is copied here on the GUI thread, so the job does not touch the shared state and a
    // turnpoint file chosen later does not affect a running upload. Nothing follows the transfer,
    // hence the empty second argument.
    const std::string file = context_.state.Turnpoint_File;
    Run([=](Brauniger_Link& link) { Upload_Turnpoints(link, file, form, fast); }, {});
}

// Works in two steps: the job receives the flight into the IGC file, then the second function
// reports, converts and hands on the track. The two buttons use different file names, so a Score2
// download does not overwrite the files of Score1.
void Galileo::Download_Flight(bool score1) {
    const std::string& work = context_.state.Work_Directory;
    Igc_File_Path = Join(work, score1 ? "COMPEO.igc" : "COMPEO2.igc");
    Track_File_Path = Join(work, score1 ? "COMPEO_trk.csv" : "COMPEO2.csv");
    // Reset before the transfer, so that the pilot number of an earlier flight is not carried over
    // to this one.
    context_.state.Current_Pilot.Pilot_Number = 0;
    if (!score1) Label1_->setText(" Getting IGC data, wait for the 2nd beep ");
    list_.Clear();
    list_.Add("buffer size used " + std::to_string(Buffer_Size));
    if (score1) {
        list_.Add(" Using COM Port " + std::to_string(Port_Number));
        list_.Add("Using " + Track_File_Path);
        list_.Add(" Closing files ");
    } else {
        list_.Add("Using " + Igc_File_Path);
        list_.Add(" processing, wait .... ");
    }
    // The job gets its own copy of the path and does not read the window's member from another
    // thread.
    const std::string igc = Igc_File_Path;
    // Shared by both functions, which outlive this call's local variables. The job fills it, and
    // the second function reads it only after the job has ended.
    auto result = std::make_shared<Igc_Download>();
    Run([=](Brauniger_Link& link) { *result = Download_IGC_Flight(link, igc, score1); },
        [this, result, score1] {
            if (!result->Written) {
                const Igc_End end = result->Receipt.End;
                // Reports a failure here only when the port worked and there is something to tell:
                // lines arrived, the user stopped, or too much data came. A port failure or a
                // silent instrument adds no message at this point.
                if (result->Port_Ok && (result->Receipt.Lines > 0 || end == Igc_End::Stopped ||
                                        end == Igc_End::Too_Much)) {
                    const std::string text = Igc_Receipt_Text(result->Receipt);
                    // An empty receipt text means the receipt has nothing to say about the
                    // transfer, so the message names the file that could not be written.
                    list_.Add(text.empty() ? " Can not write " + Igc_File_Path : text);
                    Label1_->setText(Message_To_Q(text));
                }
                // Without this return the conversion could pick up an IGC file left by an earlier
                // download, since the file names are fixed.
                return;
            }
            if (!score1) {
                list_.Add(" Finished receiving IGC track data, converting...");
                Label1_->setText(" Finished receiving IGC track data, converting...");
            }
            // Runs on the GUI thread after the transfer, so the window does not respond while a
            // long flight is converted.
            const IGC_Read_Result read = Convert_IGC_To_Track(Igc_File_Path, Track_File_Path);
            if (!score1) {
                list_.Add(" IGC converted from  " + Igc_File_Path);
                list_.Add(" to csv  " + Track_File_Path);
            }
            // A partial read is reported but does not end the work: if 300 fixes were read before
            // the break, those 300 are still handed on.
            if (!read.Complete) list_.Add(Describe_Partial_Read(read));
            // A track without fixes stops here, so the rest of the program keeps whatever track it
            // had.
            if (read.Fixes <= 0) return;
            Hand_On_Track(context_.state, context_.services,
                          score1 ? "COMPEO_DOWNLOAD" : "COMPEO2CSV", Track_File_Path, read.Fixes,
                          Igc_File_Path, score1);
        });
}

} // namespace qv::brauniger
