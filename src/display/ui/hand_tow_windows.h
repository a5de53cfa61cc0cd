// The hand-tow windows. HandTowScore ("Hand Tow Score") scores a pilot's
// track file as a speed run or an open distance and appends the result to
// its log; before each scan it reopens HandTowTrack ("Hand Tow Track
// Display"), which draws the start and finish lines, the axis, the grid
// and the track, and then shows the scanned segments in colour. A drag
// with the right button on the track view zooms in; a double click closes
// either window.
#pragma once

#include "core/ui/canvas.h"
#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "display/view_picture.h"
#include "scoring/scan_context.h"

#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace qv {

class HandTowTrack : public QWidget {
    Q_OBJECT
  public:
    explicit HandTowTrack(Window_Context& context, QWidget* parent = nullptr);

    Canvas& Picture() { return *picture_; }
    View_Scale Scale() const { return scale_; }
    // What the scoring draws over the track.
    void Draw(const std::vector<View_Op>& ops);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    Canvas* picture_ = nullptr;
    View_Scale scale_;
    QCheckBox* stsc_ = nullptr;
    QCheckBox* shwgrd_ = nullptr;
    QCheckBox* shwalt_ = nullptr;
    QCheckBox* shsp_ = nullptr;
    QPushButton* Redraw_ = nullptr;
    bool Band_ = false;
    Map_Point Band_Anchor_{}, Band_Corner_{};
    Long Saved_Fore_Color_ = 0;
    Draw_Mode Saved_Draw_Mode_ = Draw_Mode::Copy_Pen;

    void Form_Load();
    void Reopen();
    void Draw_Band();
    void Form_MouseDown(Qt::MouseButton button, double x, double y);
    void Form_MouseMove(Qt::MouseButtons held, double x, double y);
    void Form_MouseUp(Qt::MouseButton button, double x, double y);
};

class HandTowScore : public QWidget {
    Q_OBJECT
  public:
    explicit HandTowScore(Window_Context& context, QWidget* parent = nullptr);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    QListWidget* filPilot_ = nullptr;
    QListWidget* analist_ = nullptr;
    List_Widget_Message_List analist_lines_;

    void Form_Load();
    void Score(bool speed_run);
};

void Register_Hand_Tow_Windows(Qt_Window_Host& host);

} // namespace qv
