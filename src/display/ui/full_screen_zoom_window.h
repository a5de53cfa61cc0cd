// The full-screen zoom view FullScreenZoom ("Full Screen Zoom"): the box
// the task map handed over (Zoom_Box) drawn in local kilometres as it
// opens; a drag with the right button zooms further, a left click goes
// back to the box before, the option boxes take effect at the next
// drawing ("Redraw"), "Another TRK" lays another pilot's track over the
// view, and in distance mode the cursor's distance to the chosen task row
// is read out, where a Shift click scores the pilot up to the cursor.
// Every redraw, zoom and zoom back closes the window and opens it afresh.
#pragma once

#include "display/full_screen_zoom.h"
#include "view_window.h"

#include <optional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace qv {

class FullScreenZoom : public View_Window {
    Q_OBJECT
  public:
    explicit FullScreenZoom(Window_Context& context, QWidget* parent = nullptr);

    double Cursor_Distance() const { return Cursor_Distance_; }
    // The Shift click of distance mode at the window point (km).
    void Score_Up_To_Cursor(double x, double y);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_MouseDown(Qt::MouseButton button, Qt::MouseButtons held, double x, double y) override;
    void Form_MouseMove(Qt::MouseButtons held, double x, double y) override;
    void Band_Released(const std::optional<Zoom_Area>& box) override;

  private:
    QCheckBox* stsc_ = nullptr;
    QCheckBox* shwgrd_ = nullptr;
    QCheckBox* shwalt_ = nullptr;
    QCheckBox* shsp_ = nullptr;
    QCheckBox* lift_ = nullptr;
    QCheckBox* dist_ = nullptr;
    QCheckBox* another_ = nullptr;
    QListWidget* List1_ = nullptr;
    QListWidget* trklist_ = nullptr;
    QPushButton* Redraw_ = nullptr;

    // Window state, afresh with every opening.
    Reference_List References_;
    std::optional<Task_Point> Distance_Reference_;
    Integer Reference_Index_ = 0;
    bool Distance_Active_ = false;
    double Cursor_Distance_ = 0.0;
    Map_Point Target_Mark_{};
    Integer Other_Pilot_Number_ = 0;
    Qt::KeyboardModifiers press_modifiers_ = Qt::NoModifier;

    void Form_Load();
    void Draw_Closest_Line();
    void Read_Reference_List();
    void dist_Click(bool ticked);
    void List1_Click(int row);
    void another_Click(bool ticked);
    void trklist_Click(const QString& file);
    void Update_Cursor_Distance(double x, double y);
};

} // namespace qv
