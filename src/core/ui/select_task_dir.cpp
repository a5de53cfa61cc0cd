/*
 * Shows the computer's folders as a tree and keeps the state's task folder in step with its
 * current row. A move by the user and a move by Set_Path both end in TaskDir_Change, which reads
 * the row through Path and hands it to Choose_Task_Directory. The button then works on what the
 * state holds, not on the tree.
 */
#include "select_task_dir.h"

#include "core_windows.h"
#include "qt_seams.h"

#include "core/startup.h"
#include "core/task_loader.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

Select_Task_Dir::Select_Task_Dir(Window_Context& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("Select_Task_Dir");
    setWindowTitle("TASK_DIRECTORY");
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    TaskDir_ = new QTreeView(this);
    TaskDir_->setObjectName("TaskDir");
    TaskDir_->setModel(model_);
    // Column 0 holds the folder names; the model's other columns are of no use for choosing.
    for (int c = 1; c < model_->columnCount(); ++c)
        TaskDir_->hideColumn(c);
    TaskDir_->header()->hide();
    layout->addWidget(TaskDir_);

    LOAD_TASK_ = new QPushButton("LOAD TASK", this);
    LOAD_TASK_->setObjectName("LOAD_TASK");
    LOAD_TASK_->setToolTip("Make sure the selected Taskx directory shows a pilotdata subdirectory");
    LOAD_TASK_->setDefault(true);
    layout->addWidget(LOAD_TASK_);
    resize(360, 420);

    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(TaskDir_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { TaskDir_Change(); });
    connect(LOAD_TASK_, &QPushButton::clicked, this, [this] { LOAD_TASK_Click(); });

    // Comes after the connections, so that the starting folder runs the change handler too.
    Set_Path(context_.state.Comp_Directory);
}

void Select_Task_Dir::Set_Path(const std::string& directory) {
    const QString path = Path_To_Q(directory);
    if (path.isEmpty() || !QDir(path).exists()) return;
    const QModelIndex index = model_->index(QDir(path).absolutePath());
    if (!index.isValid()) return;
    // The same folder again still counts as a move of the list.
    const bool same = TaskDir_->currentIndex() == index;
    TaskDir_->setCurrentIndex(index);
    TaskDir_->scrollTo(index);
    // Qt sends no currentChanged for an index that is already current; for a new one the signal
    // has already run the handler.
    if (same) TaskDir_Change();
}

std::string Select_Task_Dir::Path() const {
    const QModelIndex index = TaskDir_->currentIndex();
    if (!index.isValid()) return {};
    return Q_To_Path(QDir::toNativeSeparators(model_->filePath(index)));
}

void Select_Task_Dir::TaskDir_Change() {
    const std::string path = Path();
    if (!path.empty()) Choose_Task_Directory(context_.state, path);
}

void Select_Task_Dir::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void Select_Task_Dir::LOAD_TASK_Click() {
    // The check comes before the unloading, so a refused folder leaves the open windows as they
    // were.
    if (!Check_Task_Directory(context_.state, context_.services)) return;
    for (const auto& name : Load_Task_Unload_Order())
        context_.host.Unload_Window(name);
    Show_Task_Load(context_, Setup_Task(context_.state, context_.services));
}

} // namespace qv
