// TaskSetup, "Daily Task Settings": the scoring parameters of the task day
// and its RACE task, saved into the task's TASK.ini.
#pragma once

#include "setup/settings_saves.h"
#include "setup/ui/settings_widgets.h"

#include <QLabel>

class QListWidget;

namespace qv {

// A label that reports a click (the colour choices).
class Click_Label : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TaskSetup : public Settings_Window {
    Q_OBJECT
  public:
    TaskSetup(Program_State& state, Services& services, Race_Database* race_database,
              QWidget* parent = nullptr);

  private:
    void Form_Load();
    void List_RACE_Tasks();
    void Choose_Colour(bool minimum);
    void SaveSettings_Click();

    Race_Database* race_database_;
    uint32_t last_colour_ = 0; // the colour dialog starts on the last choice
};

} // namespace qv
