// The window HTMLForm ("Web Site results creation"): "Create a full Web
// Site with all Tasks" (Command1) writes the competition page and every
// task's page and track files, loading each task in turn (the last one
// stays loaded); "Only (re)create a Task" (Command2) remakes the page and
// files of the loaded task. Progress goes to List1, the pilots to the
// conversion window CSV2IGC, which shows while a build runs.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace qv {

class CSV2IGC;
class Web_Site_Builder;

class HTMLForm : public QWidget {
    Q_OBJECT
  public:
    explicit HTMLForm(Window_Context& context, QWidget* parent = nullptr);
    // Threads for the pilots of a task (0: one per core).
    void Set_Threads(unsigned threads) { threads_ = threads; }

  private:
    Window_Context& context_;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QListWidget* List1_ = nullptr;
    List_Widget_Message_List list_;
    unsigned threads_ = 0;

    // Both buttons are off while a build runs: its progress and message
    // boxes let events through, and a second build must not start inside
    // the first.
    class Build_Running {
      public:
        explicit Build_Running(HTMLForm& form);
        ~Build_Running();
        Build_Running(const Build_Running&) = delete;
        Build_Running& operator=(const Build_Running&) = delete;

      private:
        HTMLForm& form_;
    };

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    CSV2IGC* Conversion_Window();
    void Report_Failures(const Web_Site_Builder& builder);
};

} // namespace qv
