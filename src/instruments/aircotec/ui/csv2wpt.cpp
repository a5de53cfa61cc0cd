/*
 * Turns a waypoint csv file into a sorted TNCOMM waypoint file in two steps. Prepare lets the user
 * pick the file, converts it with the current country code and marker, and keeps the result in
 * lines_ and its target in Output_Path; Command1_Click then writes the one to the other. Form_Load
 * has to run first to load the country and marker from the settings. A later change to either box
 * shows in the lines only after another Prepare.
 */
#include "csv2wpt.h"

#include "core/files.h"
#include "instruments/aircotec/topnav_settings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::aircotec {

CSV2WPT::CSV2WPT(Window_Context& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("CSV2WPT");
    setWindowTitle("Waypoint csv to AIRCOTEC  TNC wpt Format ");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* frame1 = new QGroupBox("Country", this);
    frame1->setObjectName("Frame1");
    auto* f1 = new QVBoxLayout(frame1);
    Text1_ = new QLineEdit("ZA", frame1);
    Text1_->setObjectName("Text1");
    Text1_->setToolTip("The country code required for the WPT file format for a TN waypoint");
    f1->addWidget(Text1_);
    top->addWidget(frame1);
    Text2_ = new QLineEdit("TPT", this);
    Text2_->setObjectName("Text2");
    Text2_->setToolTip("TPT or + , ask the pilot what he prefers");
    top->addWidget(Text2_);

    auto* Command2 = new QPushButton("Prepare wpt data", this);
    Command2->setObjectName("Command2");
    Command2->setToolTip(
        "Once country code and tpt info is correct , press here to make a new wpt list");
    auto* prep2 = new QPushButton("Prepare xx waypoint ids", this);
    prep2->setObjectName("prep2");
    prep2->setToolTip("XC-T displays only 2 character ids, make turnpoints 01,02,03");
    auto* Command1 = new QPushButton("Save this sorted list as a TN Waypoint file ???", this);
    Command1->setObjectName("Command1");
    for (QPushButton* b : {Command2, prep2, Command1})
        top->addWidget(b);

    list1_ = new QListWidget(this);
    list1_->setObjectName("list1");
    layout->addWidget(list1_);
    help_.Bind(list1_);
    List2_ = new QListWidget(this);
    List2_->setObjectName("List2");
    layout->addWidget(List2_, 1);
    resize(720, 560);

    // Connected after the boxes got their starting texts, so "ZA" and "TPT" do not reach the
    // members; Form_Load supplies those.
    connect(Text1_, &QLineEdit::textChanged, this,
            [this] { Country_Code = Country_Code_Of(From_Q(Text1_->text())); });
    connect(Text2_, &QLineEdit::textChanged, this,
            [this] { Turnpoint_Marker = From_Q(Text2_->text()); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { Prepare(Wpt_Instrument::Top_Navigator); });
    connect(prep2, &QPushButton::clicked, this, [this] { Prepare(Wpt_Instrument::XC_Trainer); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void CSV2WPT::Form_Load() {
    Topnav_Settings s;
    // Takes any messages from reading the settings, which this window does not show.
    Memory_Message_List unused;
    Read_Topnav_Settings(context_.state.Program_Ini_File, s, unused);
    Country_Code = s.Country_Code;
    // Cuts the marker to three characters: "TPT" and "+" pass whole, "TPTX" would become "TPT".
    Turnpoint_Marker = s.Turnpoint_Marker.substr(0, 3);
    // The members are set first because setText fires the handlers only when the text differs from
    // what the box already shows.
    Text1_->setText(To_Q(Country_Code));
    Text2_->setText(To_Q(Turnpoint_Marker));
    help_.Clear();
    for (const std::string& line :
         {std::string("Make sure you use the correct Country Code"),
          std::string(" and if the pilot wants a + or a TPT "),
          std::string(" then press the Prepare to make a sorted list"),
          std::string(" select the Master waypoint csv file "), std::string(" which is probably "),
          context_.state.Turnpoint_File,
          std::string(" Once the list looks ok, use the Save button "),
          std::string(" Then use the TNCOMM.exe from Aircotec "),
          std::string(" to send the wpt file to the TN ")})
        help_.Add(line);
}

void CSV2WPT::Prepare(Wpt_Instrument instrument) {
    if (!context_.services.prompter) return;
    const bool tn = instrument == Wpt_Instrument::Top_Navigator;
    const std::optional<std::string> picked = context_.services.prompter->Open_File(
        tn ? " Choose the turnpoint data .csv file to convert to TN format"
           : " Choose the turnpoint data .csv file to convert to XC-Trainer format",
        context_.state.Comp_Directory, "WAYPOINT csv Files|*.csv");
    // A cancelled dialog falls back on the file chosen before. After x.csv was prepared as x.wpt,
    // pressing the XC-Trainer button and cancelling prepares the same x.csv as x_xct.wpt. With no
    // earlier choice nothing happens.
    if (picked) chosen_ = *picked;
    if (chosen_.empty()) return;
    const std::optional<std::vector<std::string>> file = Read_Lines(chosen_);
    // An unreadable file leaves Output_Path, lines_ and the list as they were, so Save still
    // writes the earlier result.
    if (!file) return;
    // Output_Path and lines_ are replaced together, past the last early return, so the saved name
    // fits the instrument the lines were made for.
    Output_Path = Wpt_Output_Path(chosen_, instrument);
    setWindowTitle(Message_To_Q("Preparing to create from " + chosen_ + " a wpt " + Output_Path));
    help_.Clear();
    lines_ = Prepare_Wpt_Lines(*file, instrument, Country_Code, Turnpoint_Marker);
    List2_->clear();
    for (const std::string& line : lines_)
        List2_->addItem(Message_To_Q(line));
}

void CSV2WPT::Command1_Click() {
    // Nothing prepared yet: there is no file to write.
    if (Output_Path.empty()) return;
    // Written from lines_ and not from the list widget. The prepared lines carry no line end, so
    // each gets its CR LF here, the last one too: lines A and B give "A\r\nB\r\n". If the
    // preparation found no waypoints, the text is empty.
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\r\n";
    // On failure the help list keeps its old text, so the sending instructions appear only after a
    // successful write.
    if (!Write_File_Atomic(Output_Path, text)) {
        if (context_.services.prompter)
            context_.services.prompter->Message_Box(" Could not write " + Output_Path);
        return;
    }
    help_.Clear();
    for (const std::string& line :
         {std::string("Now use the TNCOMM.exe V3.5 which is free from Aircotec"),
          std::string(" to send the waypoints from"), Output_Path,
          std::string("to the TopNavigator ")})
        help_.Add(line);
}

void CSV2WPT::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv::aircotec
