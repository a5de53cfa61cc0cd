// The window ReadXML ("Parse RACE XML Task Info into QV"): as it loads it
// asks for a RACE task export; its button reads the export into the pilot ID
// file, the task's values and the task editor's grid (race_task_import.h),
// listing what it read in List1. Modeless; a double-click closes it.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"

#include <QWidget>

#include <string>

class QListWidget;
class QPushButton;

namespace qv {

class ReadXML : public QWidget {
    Q_OBJECT
  public:
    explicit ReadXML(Window_Context& context, QWidget* parent = nullptr);
    // The file dialog, once each time the window is loaded.
    void Form_Load();
    void Command1_Click();
    const std::string& Export_Path() const { return path_; }

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    QPushButton* Command1_ = nullptr;
    QListWidget* List1_ = nullptr;
    List_Widget_Message_List list_;
    std::string path_;
};

} // namespace qv
