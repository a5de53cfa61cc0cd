/*
 * Builds the window that writes GAP values into RACE and shows its state from a GAP2RACE_View.
 * Form_Load hands data_ to the load, and Command1_Click hands the same data_ to GAP_To_Race, so
 * the load comes first. Both end in Show_View, which sets the title, the label and the first
 * button together.
 */
#include "gap2race.h"

#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

GAP2RACE::GAP2RACE(Window_Context& context, Race_Database& database, QWidget* parent)
    : QWidget(parent), context_(context), database_(database) {
    setObjectName("GAP2RACE");
    setWindowTitle("Calculate GAP2003 values for RACE");
    auto* layout = new QVBoxLayout(this);
    Label1_ = new QLabel(" ", this);
    Label1_->setObjectName("Label1");
    layout->addWidget(Label1_);
    Command1_ = new QPushButton("GAP > RACE ", this);
    Command1_->setObjectName("Command1");
    layout->addWidget(Command1_);
    Command2_ = new QPushButton("Change TASK ID", this);
    Command2_->setObjectName("Command2");
    layout->addWidget(Command2_);
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    layout->addWidget(List1_, 1);
    list_.Bind(List1_);
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    resize(640, 520);
}

void GAP2RACE::Show_View(const GAP2RACE_View& view) {
    setWindowTitle(Message_To_Q(view.Caption));
    Label1_->setText(Message_To_Q(view.Label));
    QPalette p = Label1_->palette();
    // A label that is not red takes the window's background colour, so its text is set but blends
    // into the background.
    p.setColor(QPalette::WindowText,
               view.Label_Red ? QColor(Qt::red) : palette().color(QPalette::Window));
    Label1_->setPalette(p);
    Command1_->setEnabled(view.Command1_Enabled);
    Command1_->setText(Message_To_Q(view.Command1_Caption));
}

void GAP2RACE::Form_Load() {
    Show_View(GAP2RACE_Load(context_.state, context_.services, database_, data_, list_));
}

void GAP2RACE::Command1_Click() {
    // No second run while the boxes of this one are open.
    Command1_->setEnabled(false);
    // Keeps the task settings from being opened from this window while the run is using the task.
    Command2_->setEnabled(false);
    outcome_ = GAP_To_Race(context_.state, context_.services, database_, data_, list_);
    // Show_View also decides whether Command1 is enabled again, from the state after the run;
    // Command2 is not part of the view and is enabled separately below.
    Show_View(GAP2RACE_Task_View(context_.state));
    Command2_->setEnabled(true);
}

void GAP2RACE::Command2_Click() {
    if (context_.services.host) context_.services.host->Show_Window("TaskSetup");
}

} // namespace qv
