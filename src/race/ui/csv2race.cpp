/*
 * Builds the window that sends turnpoints to RACE and keeps one origin key, oriPk_, for the next
 * copy. Picking an origin in Combo1 stores its key and writes it into Text1, and a change of
 * Text1's text sets the key from that text. Form_Load has to run after the constructor, since it
 * fills origins_, which Combo1_Click indexes. Command1_Click passes the key to
 * Copy_Turnpoints_To_Race and shows the returned caption as the window title.
 */
#include "csv2race.h"

#include "core/numbers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

CSV2RACE::CSV2RACE(Window_Context& context, Race_Database& database, QWidget* parent)
    : QWidget(parent), context_(context), database_(database) {
    setObjectName("CSV2RACE");
    setWindowTitle("UPLOAD.csv to RACE");
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"Adds new turnpoints from UPLOAD.csv to RACE.",
                             "Does not overwrite existing Turnpoints in RACE",
                             "Delete any Turnpoints in RACE first to overwrite them",
                             "First choose the correct oriPk for RACE before your press the ..."})
        layout->addWidget(new QLabel(text, this));

    auto* Frame1 = new QGroupBox("RACE oriPk", this);
    Frame1->setObjectName("Frame1");
    Frame1->setToolTip("oripk used by RACE, open RACE mdb file and check which oriPk RACE uses "
                       "for your area, or use the drop down select");
    auto* frame = new QVBoxLayout(Frame1);
    auto* row = new QHBoxLayout;
    Combo1_ = new QComboBox(Frame1);
    Combo1_->setObjectName("Combo1");
    Combo1_->setToolTip("Choose a correct Country and Region for those turnpoints");
    Combo1_->setMinimumContentsLength(30);
    Text1_ = new QLineEdit("1", Frame1);
    Text1_->setObjectName("Text1");
    Text1_->setToolTip("1=ZA,6=MP,10=WC,11=NAM");
    Text1_->setMaximumWidth(80);
    row->addWidget(Combo1_, 1);
    row->addWidget(Text1_);
    frame->addLayout(row);
    auto* Label4 = new QLabel("10 = ZA no Region , 1=EC, 2=FRS, 3=GAU, 4=KZN, 5=MP ,6=NW, 7=NC, "
                              "8=NP,9=WC,11=NAM",
                              Frame1);
    Label4->setObjectName("Label4");
    Label4->setWordWrap(true);
    frame->addWidget(Label4);
    layout->addWidget(Frame1);

    Command1_ = new QPushButton("Turnpoints into RACE", this);
    Command1_->setObjectName("Command1");
    Command1_->setToolTip("Before you press this button, make sure you choose the correct "
                          "Country and Region combination for RACE");
    layout->addWidget(Command1_);

    lst_ = new QListWidget(this);
    lst_->setObjectName("lst");
    layout->addWidget(lst_, 1);
    // Form_Load and Command1_Click both hand list_ on for messages, so it gets its widget before
    // either can run.
    list_.Bind(lst_);
    resize(700, 560);

    // Only the operator's choice sets the key, not the list being filled.
    connect(Combo1_, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
    connect(Text1_, &QLineEdit::textChanged, this, [this](const QString& t) { Text1_Change(t); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void CSV2RACE::Form_Load() {
    // Set directly as well as through the box: setText sends textChanged only when the text
    // differs, so a box already holding "1" would not call Text1_Change.
    oriPk_ = 1;
    Text1_->setText("1");
    Combo1_->clear();
    origins_ = CSV2RACE_Load(context_.state, context_.services, database_, list_);
    for (const Race_Origin& origin : origins_)
        Combo1_->addItem(To_Q(origin.Entry));
    // Qt selects the first item added to an empty box; this clears it, so no origin looks chosen
    // before the operator picks one.
    Combo1_->setCurrentIndex(-1);
}

void CSV2RACE::Combo1_Click(int index) {
    // The entries were added in the order of origins_, so one index serves both: with keys 1, 6
    // and 11, index 2 gives 11. An index of -1 (no entry) leaves the key alone.
    if (index < 0 || index >= static_cast<int>(origins_.size())) return;
    // The chosen origin's own key: RACE's keys need not run 1, 2, 3.
    oriPk_ = origins_[static_cast<std::size_t>(index)].Key;
    // When this changes the text, Text1_Change runs before setText returns, so oriPk_ must already
    // hold the new key by now.
    Text1_->setText(To_Q(Format_Long(oriPk_)));
}

void CSV2RACE::Text1_Change(const QString& text) {
    oriPk_ = Origin_Key_From_Text(From_Q(text), oriPk_);
}

void CSV2RACE::Command1_Click() {
    Command1_->setEnabled(false); // no second copy while the boxes of this one are open
    list_.Clear();
    const std::string caption =
        Copy_Turnpoints_To_Race(context_.state, context_.services, database_, oriPk_, list_);
    setWindowTitle(Message_To_Q(caption));
    Command1_->setEnabled(true);
}

void CSV2RACE::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv
