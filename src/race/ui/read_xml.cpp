/*
 * Builds the window that reads a RACE task export into the program in two steps. Form_Load asks
 * for the file and keeps its path, and Command1_Click imports from that path, updating the task
 * editor's window if the import used it.
 */
#include "read_xml.h"

#include "race/race_task_import.h"
#include "setup/ui/task_create.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

ReadXML::ReadXML(Window_Context& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("ReadXML");
    setWindowTitle("Parse RACE XML Task Info into QV");
    auto* layout = new QVBoxLayout(this);
    Command1_ = new QPushButton("Press to start", this);
    Command1_->setObjectName("Command1");
    Command1_->setToolTip("Click here to convert a RACE Export TASK file to get PilotID");
    layout->addWidget(Command1_);
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    layout->addWidget(List1_);
    list_.Bind(List1_);
    connect(Command1_, &QPushButton::clicked, this, &ReadXML::Command1_Click);
    resize(600, 400);
}

void ReadXML::Form_Load() {
    auto chosen = context_.services.prompter->Open_File("RACE XML Export", context_.state.Race_Path,
                                                        " Race xml Files|*.xml");
    // A cancelled choice becomes an empty path; the button then keeps its first text, and
    // Command1_Click shows a message instead of importing.
    path_ = chosen.value_or("");
    if (!path_.empty()) Command1_->setText(Message_To_Q(" Click to use " + path_));
}

void ReadXML::Command1_Click() {
    if (path_.empty()) {
        context_.services.prompter->Message_Box(
            " No RACE XML Export file was chosen. Close this window and open it again to choose "
            "one.",
            Buttons::OK);
        return;
    }
    // The one task editor, loaded without being shown when it is not open.
    QWidget* editor_window = nullptr;
    // Passed as a function so that the editor is loaded only if the import asks for it. It returns
    // null when the host gives no Task_Create, and it leaves the window in editor_window for the
    // step after the import.
    auto editor = [&]() -> Task_Editor_Model* {
        editor_window = context_.host.Load_Window("Task_Create");
        auto* task_create = qobject_cast<Task_Create*>(editor_window);
        return task_create ? &task_create->Model() : nullptr;
    };
    // The editor is redrawn only after a successful import; if it was never asked for,
    // editor_window is still null and the cast gives null too.
    if (Read_Race_Task_XML(context_.state, context_.services, list_, path_, editor))
        if (auto* task_create = qobject_cast<Task_Create*>(editor_window))
            task_create->Show_Model();
}

void ReadXML::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv
