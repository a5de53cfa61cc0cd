// The task map Task_Draw: the loaded task drawn in plain degrees (north
// up, east to the right), on which the scans draw the pilot's track and the
// result walks their marks. It loads on its first use after it was closed:
// the load draws the task afresh from the task tables and Map_Bounds as they
// stand then and, for a goal-line task, computes the goal line. Its zoom
// menu and a drag with the right mouse button hand a task point or a box to
// the zoom views ("FixedZoom", "FullScreenZoom"). A double-click closes it.
#pragma once

#include "core/ui/canvas.h"
#include "core/ui/window_host.h"
#include "scoring/result_walk.h"
#include "scoring/scan_context.h"
#include "scoring/task_map.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;

namespace qv {

class Task_Draw : public QWidget {
    Q_OBJECT
  public:
    explicit Task_Draw(Window_Context& context, QWidget* parent = nullptr);

    // The picture box, in map units.
    Canvas& Picture() { return *picture_; }
    const Canvas& Picture() const { return *picture_; }
    Map_Scale Scale() const { return scale_; }

    // Prints the text with its top left corner at the map position
    // (x = longitude, y = latitude).
    void Draw_Min_Max_Info(Single x, Single y, const std::string& text);
    // A solid circle of 0.02 km (no latitude correction) in the colour.
    void Draw_Point_Marker(const Lat_Lon& point, Long colour);
    void Draw_Marker_Line(const Lat_Lon& a, const Lat_Lon& b, Long colour);
    // A mark of a result walk.
    void Draw_Mark(const Map_Mark& mark);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    Canvas* picture_ = nullptr;
    QMenuBar* menu_bar_ = nullptr;
    QMenu* mnuZOOM_ = nullptr;
    QFrame* spd_ = nullptr;
    Map_Scale scale_;

    // The rubber band, while the right button is held.
    bool dragging_ = false;
    Map_Point Drag_Start_, Drag_Corner_, Drag_End_;
    Long Saved_Fore_Color_ = 0;
    Draw_Mode Saved_Draw_Mode_ = Draw_Mode::Copy_Pen;

    void Form_Load();
    void Make_Speed_Legend();
    void Draw_Items(const std::vector<Map_Item>& items);
    void Open_Point_Zoom(const Zoom_Point& target);
    void Form_MouseDown(Qt::MouseButton button, double x, double y);
    void Form_MouseMove(Qt::MouseButtons held, double x, double y);
    void Form_MouseUp(Qt::MouseButton button, double x, double y);
    void Draw_Drag_Box();
};

// The task map as the scans and the scoring window reach it: through the
// window host, so that any use loads it when it is closed and Unload closes
// it (its next use draws the task afresh).
//
// A scan draws a line per fix: the lines go onto the map together, with one
// painter, before anything else is drawn or asked of the map, when the
// event loop turns (a question during the scan shows the track so far) and
// when Flush_Lines is called at the end of a scan.
class Task_Map_Link : public Track_Drawing {
  public:
    explicit Task_Map_Link(Qt_Window_Host& host) : host_(host) {}
    ~Task_Map_Link() override;
    Task_Map_Link(const Task_Map_Link&) = delete;
    Task_Map_Link& operator=(const Task_Map_Link&) = delete;
    void Unload() override;
    void Set_Caption(const std::string& caption) override;
    void Show() override;
    void Draw_Line(Map_Point from, Map_Point to, Long colour) override;

    // The map, loaded (hidden) when it is closed; null when another window
    // answers to the name.
    Task_Draw* Map();
    // The open map, or null.
    Task_Draw* Open_Map() const;
    void Draw_Marks(const std::vector<Map_Mark>& marks);
    // Paints the open map now.
    void Repaint();
    // The track lines not yet on the map go onto it now.
    void Flush_Lines();

  private:
    Qt_Window_Host& host_;
    std::vector<Canvas::Segment> lines_; // drawn by the scan, not yet on the map
    QPointer<Task_Draw> lines_map_;      // the map they belong to
    QObject lines_turn_;                 // the event loop's turn that puts them on
};

} // namespace qv
