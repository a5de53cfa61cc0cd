// Select_Task_Dir: the task chooser. A folder view of the computer (this
// platform has no drive letters, so there is no drive list) and the LOAD
// TASK button. Moving the view to a folder makes it the task folder;
// LOAD TASK loads it when its name is TASK and two characters.
#pragma once

#include "window_host.h"

#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace qv {

class Select_Task_Dir : public QDialog {
    Q_OBJECT
  public:
    explicit Select_Task_Dir(Window_Context& context, QWidget* parent = nullptr);
    // Moves the folder list to a folder, which runs the change handler.
    void Set_Path(const std::string& directory);
    // The folder the list is on.
    std::string Path() const;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void TaskDir_Change();
    void LOAD_TASK_Click();

    Window_Context& context_;
    QFileSystemModel* model_;
    QTreeView* TaskDir_;
    QPushButton* LOAD_TASK_;
};

} // namespace qv
