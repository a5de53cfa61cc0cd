// The window CSV2RACE ("UPLOAD.csv to RACE"): lists the competition's
// turnpoint file and RACE's origins as it loads; "Turnpoints into RACE"
// adds the turnpoints to RACE's turnpoint table under the chosen origin.
// A double-click closes it.
#pragma once

#include "core/race_database.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "race/race_turnpoints.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class CSV2RACE : public QWidget {
    Q_OBJECT
  public:
    CSV2RACE(Window_Context& context, Race_Database& database, QWidget* parent = nullptr);
    void Form_Load();
    // The origin key the next copy gives every turnpoint (oriPk).
    Long Origin_Key() const { return oriPk_; }

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Combo1_Click(int index);
    void Text1_Change(const QString& text);
    void Command1_Click();

    Window_Context& context_;
    Race_Database& database_;
    Long oriPk_ = 1;
    std::vector<Race_Origin> origins_;
    QComboBox* Combo1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QListWidget* lst_ = nullptr;
    List_Widget_Message_List list_;
};

} // namespace qv
