/*
 * Lays out the competition settings on one grid and saves them on a click. The boxes come from
 * Make_Comp_Boxes, which also binds them to the shared program state, so an edit reaches the state
 * while it is typed and the save button writes it out. Form_Load runs last, when the widgets it
 * looks up exist.
 */
#include "comp_setup.h"

#include "core/ui/qt_seams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

CompSetup::CompSetup(Program_State& state, Services& services, Setup_Links links, QWidget* parent)
    : Settings_Window(state, services, "CompSetup", "General Competition Settings", parent),
      links_(links) {
    auto* save =
        Button("SaveSettings", Save_Caption(state_), "Save these settings into the qv.ini file");
    // The save button has to exist first: typing the competition id rewrites its caption.
    const Comp_Boxes boxes = Make_Comp_Boxes(save);
    auto* dir_frame = Frame("", nullptr, "Here you define where you store your files");
    auto* dir_grid = new QGridLayout(dir_frame);
    dir_grid->addWidget(Label("Shared Competition Directory"), 0, 0);
    dir_grid->addWidget(boxes.Comp_Directory, 0, 1);
    dir_grid->addWidget(Label("This directory must exist"), 0, 2);
    dir_grid->addWidget(Label("Local Working Directory"), 1, 0);
    dir_grid->addWidget(boxes.Work_Directory, 1, 1);
    dir_grid->addWidget(Label("initial IGC default directory "), 2, 0);
    dir_grid->addWidget(boxes.IGC_Directory, 2, 1);
    race_ = new Race_Block(state_, services_, Race_Block::Captions{}, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(boxes.Id_Frame, 0, 0);
    grid->addWidget(boxes.Time_Zone_Frame, 0, 1);
    grid->addWidget(dir_frame, 1, 0, 1, 2);
    grid->addWidget(boxes.Use_Date, 2, 0);
    grid->addWidget(boxes.GPS_Error_Frame, 2, 1);
    grid->addWidget(boxes.Auto_Frame, 3, 0);
    grid->addWidget(race_, 3, 1);
    grid->addWidget(save, 4, 0, 1, 2);
    connect(save, &QPushButton::clicked, this, [this] { SaveSettings_Click(); });

    Form_Load();
}

// Reading comes first, since the boxes, the caption and the RACE block are all filled from state_.
void CompSetup::Form_Load() {
    Read_Program_And_Comp_Settings(state_, services_);
    // What the window shows is no edit: the values stay as read.
    Fill_Comp_Boxes();
    findChild<QPushButton*>("SaveSettings")->setText(Message_To_Q(Save_Caption_Long(state_)));
    race_->Fill_From_State();
}

void CompSetup::SaveSettings_Click() {
    const std::string compdir = Text(findChild<QLineEdit*>("compdir"));
    // Any result other than Saved leaves the window open with the typed values.
    if (Save_Comp_Setup(state_, services_, links_, compdir) == Save_Result::Saved) close();
}

} // namespace qv
