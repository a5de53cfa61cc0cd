/*
 * Runs the building of the competition web site from two buttons, one for the whole site and one
 * for the loaded task. Each command opens the CSV2IGC window, lends its list and track colours to
 * a Web_Site_Builder and reports the files that failed. A Build_Running object spans the work, and
 * Form_Load sets the button captions from the shared state.
 */
#include "html_form.h"

#include "core/numbers.h"
#include "display/web_site.h"
#include "formats/ui/csv2igc.h"
#include "view_window.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

HTMLForm::HTMLForm(Window_Context& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("HTMLForm");
    setWindowTitle(Web_Site_Title);
    auto* layout = new QVBoxLayout(this);
    Command1_ = Button(this, layout, "Command1", "Create a full Web Site with all Tasks",
                       "This button creates a website with all the task tracks");
    Command2_ =
        Button(this, layout, "Command2", "Only (re)create a Task",
               "This button creates in the website all the tracks for the current active task");
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    layout->addWidget(List1_, 1);
    list_.Bind(List1_);
    resize(560, 420);
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Form_Load();
}

void HTMLForm::Form_Load() {
    const Program_State& s = context_.state;
    if (!s.Comp_Loaded) return;
    Command1_->setText(Message_To_Q(Open_Web_Site(s, *context_.services.clock, list_)));
    if (s.Task_Loaded)
        Command2_->setText(Message_To_Q(" Press here to (re)create the Web info for  TASK" +
                                        Format_Pattern(s.Task_Number, "00")));
}

// Null when the window cannot be opened or is of another type; both commands then stop before they
// touch anything.
CSV2IGC* HTMLForm::Conversion_Window() {
    return qobject_cast<CSV2IGC*>(context_.host.Open_Window("CSV2IGC"));
}

void HTMLForm::Report_Failures(const Web_Site_Builder& builder) {
    const auto& failures = builder.Failures();
    if (failures.empty()) return;
    std::string text = " " + Format_Long(static_cast<int64_t>(failures.size())) +
                       " files of the web site could not be written:";
    // The box names at most ten files: 12 failures give ten names and the closing line, while
    // exactly 10 give the names alone.
    const size_t shown = std::min<size_t>(failures.size(), 10);
    for (size_t i = 0; i < shown; ++i)
        text += "\r\n" + failures[i];
    if (failures.size() > shown) text += "\r\n ... (all of them are in the list)";
    context_.services.prompter->Message_Box(text, Buttons::OK, Web_Site_Title);
}

HTMLForm::Build_Running::Build_Running(HTMLForm& form) : form_(form) {
    form_.Command1_->setEnabled(false);
    form_.Command2_->setEnabled(false);
}

// Being a destructor, it turns the buttons on again on every way out of a command, an exception
// included.
HTMLForm::Build_Running::~Build_Running() {
    form_.Command1_->setEnabled(true);
    form_.Command2_->setEnabled(true);
}

void HTMLForm::Command1_Click() {
    if (!context_.state.Comp_Loaded) return;
    CSV2IGC* conversion = Conversion_Window();
    if (!conversion) return;
    // Lives to the end of the function, so the buttons stay off during the closing message boxes
    // too.
    const Build_Running running(*this);
    Track_Colour_Picker& colours = conversion->Colours();
    Web_Lists lists{list_, conversion->List(), [conversion](const std::string& caption) {
                        conversion->setWindowTitle(Message_To_Q(caption));
                        // Lets the new caption be painted during the long build. It also lets
                        // clicks through, which is why the buttons are off.
                        QCoreApplication::processEvents();
                    }};
    Web_Site_Builder builder(context_.state, context_.services, colours, lists);
    builder.Set_Threads(threads_);
    const std::string done = builder.Build_Full_Site();
    context_.services.prompter->Message_Box(done, Buttons::OK, Web_Site_Title);
    Report_Failures(builder);
    // Comes after the last use of conversion, colours and lists, which all refer to the CSV2IGC
    // window.
    for (const char* name : {"CSV2IGC", "Select_Task_Dir", "Task_Info"})
        context_.host.Unload_Window(name);
}

void HTMLForm::Command2_Click() {
    CSV2IGC* conversion = Conversion_Window();
    if (!conversion) return;
    const Build_Running running(*this);
    // Unlike the full build, this one does not process events at each caption and leaves the
    // conversion window open at the end.
    Web_Lists lists{list_, conversion->List(), [conversion](const std::string& caption) {
                        conversion->setWindowTitle(Message_To_Q(caption));
                    }};
    Web_Site_Builder builder(context_.state, context_.services, conversion->Colours(), lists);
    builder.Set_Threads(threads_);
    builder.Build_Task_Page(Task_Folder_Name(context_.state.Task_Number));
    Report_Failures(builder);
}

} // namespace qv
