// The hand-tow windows. HandTowScore ("Hand Tow Score") scores a pilot's
// track file as a speed run or an open distance and appends the result to
// its log; before each scan it reopens HandTowTrack ("Hand Tow Track
// Display"), which draws the start and finish lines, the axis, the grid
// and the track, and then shows the scanned segments in colour. A drag
// with the right button on the track view zooms in; a double click closes
// either window.
#pragma once

#include "core/ui/qt_seams.h"
#include "view_window.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace qv {

class HandTowTrack : public View_Window {
    Q_OBJECT
  public:
    explicit HandTowTrack(Window_Context& context, QWidget* parent = nullptr);

    // What the scoring draws over the track.
    void Draw(const std::vector<View_Op>& ops);

  private:
    QCheckBox* stsc_ = nullptr;
    QCheckBox* shwgrd_ = nullptr;
    QCheckBox* shwalt_ = nullptr;
    QCheckBox* shsp_ = nullptr;
    QPushButton* Redraw_ = nullptr;

    void Form_Load();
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
