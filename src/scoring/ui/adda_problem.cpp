/*
 * Builds a small window with a prompt, a one-line text box and a button, and writes the typed text
 * as a problem record when the button is pressed. The pilot named in the title and prompt is taken
 * once, when the window is built; Write_Problem_Record is given the state as it stands at the
 * click. A text that cannot be used or a failed write keeps the window open, success closes it.
 */
#include "adda_problem.h"

#include "core/numbers.h"
#include "core/text.h"
#include "core/ui/qt_seams.h"
#include "scoring/result_files.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

AddaProblem::AddaProblem(Window_Context& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("AddaProblem");
    setWindowTitle("Add a Problem during scoring of a track");
    const Program_State& s = context_.state;
    const Pilot_State& p = s.Current_Pilot;
    const std::string pilot = Format_Long(p.Pilot_Number) + " " + Fixed(p.Pilot_Name, 20);

    auto* layout = new QVBoxLayout(this);
    Label1_ = new QLabel(this);
    Label1_->setObjectName("Label1");
    Label1_->setWordWrap(true);
    layout->addWidget(Label1_);
    Text1_ = new QLineEdit("Type_Problem_Description_here", this);
    Text1_->setObjectName("Text1");
    Text1_->setToolTip("Describe the problem so that later one can address it. This entry will be "
                       "added to the Problem.csv file in the current Task directory");
    layout->addWidget(Text1_);
    Command1_ = new QPushButton("Add the problem report", this);
    Command1_->setObjectName("Command1");
    Command1_->setToolTip("Click here once you finished adding any extra info in the text field "
                          "above and the info will be added to the probem.csv file in the current "
                          "task directory");
    layout->addWidget(Command1_);
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    resize(420, 180);

    // Replaces the general title set at the top with one naming the pilot.
    setWindowTitle(To_Q("Problem with " + pilot));
    Label1_->setText(Message_To_Q(" Type below any additional info related to the problem that you "
                                  "encountered when scoring Pilot " +
                                  pilot + " which will be added to the " +
                                  Task_Result_File(s, Problem_Log_Name) + " file "));
}

void AddaProblem::Command1_Click() {
    // The prompter is passed along so that Text_For_File can speak to the operator itself; no
    // message is added here for an empty result.
    const std::optional<std::string> text =
        Text_For_File(Text1_->text(), *context_.services.prompter, " Problem report");
    if (!text) return; // the note stays in the box, to be typed again
    if (!Write_Problem_Record(context_.state, context_.services, *text)) {
        // The note stays in the box, so that it can be added again.
        context_.services.prompter->Message_Box(
            " Could not add the problem report to " +
                Task_Result_File(context_.state, Problem_Log_Name) + " ",
            Buttons::OK, " Problem report");
        return;
    }
    close();
}

// Reached by double-clicks on the window's bare area or its label; the text box uses its own to
// select a word.
void AddaProblem::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv
