// The point zoom view FixedZoom: the task point of Zoom_Target and its
// surroundings out to twice its radius, drawn as the window opens
// (Show_Point_Zoom). The option boxes take effect at the next drawing,
// "Redraw" closes the window and opens it afresh with the same target; a
// double click closes it. The task loader and the shut-down close it.
#pragma once

#include "view_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class FixedZoom : public View_Window {
    Q_OBJECT
  public:
    explicit FixedZoom(Window_Context& context, QWidget* parent = nullptr);

  private:
    QCheckBox* shwgrd_ = nullptr;
    QCheckBox* rings_ = nullptr;
    QCheckBox* error_ = nullptr;
    QCheckBox* inter_ = nullptr;
    QCheckBox* stsc_ = nullptr;
    QCheckBox* sturns_ = nullptr;
    QLineEdit* speed_ = nullptr;
    QLabel* lb1_ = nullptr;
    QCheckBox* usewpt_ = nullptr;
    QPushButton* Redraw_ = nullptr;

    void Form_Load();
    void Show_Point_Zoom();
    void sturns_Click(bool ticked);
    void speed_Change(const QString& text);
};

} // namespace qv
