/*
 * Lists the lines of the host's task_listing and opens the map from a button. The window keeps no
 * copy of its own beyond the list entries, so a changed listing appears only after Refresh.
 */
#include "task_info.h"

#include "core_windows.h"
#include "qt_seams.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Task_Info::Task_Info(Window_Context& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("Task_Info");
    auto* layout = new QVBoxLayout(this);
    lst_ = new QListWidget(this);
    lst_->setObjectName("lst");
    layout->addWidget(lst_);
    DrawTask_ = new QPushButton("Draw Task", this);
    DrawTask_->setObjectName("DrawTask");
    layout->addWidget(DrawTask_);
    connect(DrawTask_, &QPushButton::clicked, this, [this] { DrawTask_Click(); });
    resize(420, 560);
    Refresh();
    // The chooser has done its work once the task is listed.
    context_.host.Unload_Window("Select_Task_Dir");
}

void Task_Info::Refresh() {
    setWindowTitle(Message_To_Q(context_.task_listing.Caption));
    // Emptied first, so that a repeated call replaces the lines instead of adding to them.
    lst_->clear();
    for (const auto& line : context_.task_listing.Lines)
        lst_->addItem(Message_To_Q(line));
}

void Task_Info::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void Task_Info::DrawTask_Click() {
    context_.host.Show_Window("Task_Draw");
    // The map takes over this window's caption; the lookup gives null when no such window is open.
    if (QWidget* map = context_.host.Window("Task_Draw")) map->setWindowTitle(windowTitle());
}

} // namespace qv
