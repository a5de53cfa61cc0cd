// The window GAP2RACE ("Calculate GAP2003 values for RACE"), from the RACE
// menu's "&GAP>RACE": as it loads it lists RACE's tasks and the speed
// section's distance; "GAP > RACE " computes every pilot's leading
// coefficient from the task's GAP2003_Score.csv and writes it into RACE
// (race_leading.h); "Change TASK ID" opens the task settings, where the
// task's RACE id and name are chosen. Modeless.
#pragma once

#include "core/race_database.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "race/race_leading.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace qv {

class GAP2RACE : public QWidget {
    Q_OBJECT
  public:
    GAP2RACE(Window_Context& context, Race_Database& database, QWidget* parent = nullptr);
    void Form_Load();
    const GAP2RACE_Outcome& Last_Outcome() const { return outcome_; }

  private:
    void Command1_Click();
    void Command2_Click();
    void Show_View(const GAP2RACE_View& view);

    Window_Context& context_;
    Race_Database& database_;
    GAP2RACE_Data data_;
    GAP2RACE_Outcome outcome_;
    QLabel* Label1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QListWidget* List1_ = nullptr;
    List_Widget_Message_List list_;
};

} // namespace qv
