/*
 * Joins a 2D track with the heights of a barograph file by letting the user mark the same moment
 * in both. Form_Load asks for the two files, lists them side by side and keeps the barograph in
 * baro_. A click on a list line stores that line's time as the reference for its side. Merge_Click
 * turns the two references into an offset and hands the paths, the barograph and the offset to the
 * merge, whose messages go to the base class's list.
 */
#include "two_d_to_three_d.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "formats/igc_converters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Makes a named list with a tooltip; the parent widget owns it and deletes it.
QListWidget* List(QWidget* parent, const char* name, const char* tooltip) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setToolTip(QString::fromLatin1(tooltip));
    return list;
}

} // namespace

TwoD2ThreeD::TwoD2ThreeD(Window_Context& context, QWidget* parent)
    : Converter_Window(context, "TwoD2ThreeD", "Combine a Vario Baro with a 2D GPS Track", parent,
                       "MergeList") {
    // The cast relies on the Converter_Window constructor having installed a QVBoxLayout that
    // already holds MergeList. If the base changes its layout type, this must change too.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    Label1_ = new QLabel(QString::fromLatin1("Choose an Altitude Reference point and choose an "
                                             "Track Reference point  to match"),
                         this);
    Label1_->setObjectName("Label1");
    Label1_->setWordWrap(true);
    // The inserts at 0, 1 and 2 push MergeList down, so the final order is label, the two lists,
    // button, MergeList.
    layout->insertWidget(0, Label1_);
    auto* lists = new QHBoxLayout;
    AltiList_ = List(this, "AltiList", "select an latitude Reference point");
    List2DGPS_ = List(this, "List2DGPS", "Select a 2D Track Reference point");
    lists->addWidget(AltiList_);
    lists->addWidget(List2DGPS_);
    // The stretch of 3 gives the pair of lists the larger share of any spare height.
    layout->insertLayout(1, lists, 3);
    Merge_ = new QPushButton(QString::fromLatin1("Merge the 2 files into one"), this);
    Merge_->setObjectName("Merge");
    Merge_->setToolTip(QString::fromLatin1(
        "Once you got 2 points which act as reference to map the the files into one"));
    layout->insertWidget(2, Merge_);
    alti_list_.Bind(AltiList_);
    gps_list_.Bind(List2DGPS_);
    connect(AltiList_, &QListWidget::itemClicked, this, &TwoD2ThreeD::AltiList_Click);
    connect(List2DGPS_, &QListWidget::itemClicked, this, &TwoD2ThreeD::List2DGPS_Click);
    connect(Merge_, &QPushButton::clicked, this, &TwoD2ThreeD::Merge_Click);
    resize(900, 600);
}

void TwoD2ThreeD::Form_Load() {
    // The button starts disabled, since there is no reference time to merge by until a line is
    // clicked.
    Merge_->setEnabled(false);
    alti_list_.Clear();
    Prompter* prompter = context_.services.prompter;
    if (!prompter) return;
    const Program_State& state = context_.state;
    const std::string folder = Resolve(state.Task_Directory, "pilotdata");
    // Shared way out of a failed load. Leaving a file dialog without a choice also ends here, so
    // cancelling shows this message as well.
    const auto fail = [&] {
        prompter->Message_Box("Problem while showing the 2 files ", Buttons::OK, "TwoD2ThreeD");
    };
    const std::optional<std::string> track =
        Choose_File(context_.services, " Choose from " + folder + " a csv file to convert to 3D ",
                    folder, "TRACK xxxTRK.csv Files|*TRK.csv");
    if (!track) return fail();
    gps_list_.Add("Using 2D track file " + *track);
    Track_File_Path = *track;
    const std::optional<std::string> alti =
        Choose_File(context_.services, " Choose from " + folder + " a cmp alti info file ", folder,
                    "AVC .cmp Files|*.cmp");
    if (!alti) return fail();
    alti_list_.Add("Using Alti cmp file file " + *alti);
    // Worked out from the track path here, so that Merge_Click can use it without asking again.
    Merged_File_Path = Merged_Track_Path(Track_File_Path);

    std::optional<Barograph> baro = Load_Barograph(*alti, state.Time_Zone, prompter, alti_list_);
    if (!baro) return fail();
    baro_ = std::move(*baro);
    if (!Load_2D_Track(Track_File_Path, state.Time_Zone, gps_list_)) return fail();
}

void TwoD2ThreeD::AltiList_Click(QListWidgetItem* item) {
    const std::string line = From_Q(item->text());
    // A line from which no time can be read is ignored, and an earlier reference stays as it was.
    const std::optional<Long> t = Line_Reference_Time(line);
    if (!t) return;
    list_.Add(line);
    Alti_Reference_Time = *t;
    list_.Add(Format_Long(*t));
    if (track_clicked_) Merge_->setEnabled(true);
}

void TwoD2ThreeD::List2DGPS_Click(QListWidgetItem* item) {
    const std::string line = From_Q(item->text());
    const std::optional<Long> t = Line_Reference_Time(line);
    if (!t) return;
    list_.Add(line);
    GPS_Reference_Time = *t;
    list_.Add(Format_Long(*t));
    track_clicked_ = true;
    Merge_->setEnabled(true);
}

void TwoD2ThreeD::Merge_Click() {
    // Worked out afresh on each press from the latest references, so the user can pick other lines
    // and merge again.
    Time_Offset = static_cast<Long>(Seconds_Between(Alti_Reference_Time, GPS_Reference_Time));
    list_.Add(Format_Long(Time_Offset));
    list_.Add(" Creating " + Merged_File_Path);
    Label1_->setText(Message_To_Q(" Creating " + Merged_File_Path));
    Merge_Baro_Into_Track(Track_File_Path, Merged_File_Path, baro_, Time_Offset, list_);
}

} // namespace qv
