/*
 * Draws the task map in a square window and lets the operator open an area or a point of it in a
 * zoom window. Loading builds the menu and the canvas, sets the canvas scale and then draws the
 * task's items. A right-button drag shares its corners and the saved pen settings between the
 * mouse handlers and ends by storing the box in the program state for the zoom window.
 * Task_Map_Link lets other code draw on the map: it holds lines back to draw them in one batch,
 * and its other map calls flush that batch first, so that the drawing order is kept.
 */
#include "task_draw.h"

#include "core/ui/qt_seams.h"
#include "scoring/goal_scan.h"
#include "scoring/track_colours.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr const char* Map_Window = "Task_Draw";
// Radius in kilometres; Draw_Point_Marker turns it into map units with Degrees_Per_Km.
constexpr double Point_Marker_Km = 0.02;

// Twips (1/1440 inch) as pixels at 96 dots per inch.
int Pixels(int twips) {
    // 1440 / 96 gives 15 twips to a pixel. The division drops the remainder: 500 twips become 33
    // pixels and 250 become 16.
    return twips / 15;
}

} // namespace

Task_Draw::Task_Draw(Window_Context& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(Map_Window);
    setWindowTitle("TaskDraw");
    Form_Load();
}

void Task_Draw::Form_Load() {
    Program_State& s = context_.state;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName("menuBar");
    layout->setMenuBar(menu_bar_);
    mnuZOOM_ = menu_bar_->addMenu("&ZOOM");
    mnuZOOM_->setObjectName("mnuZOOM");
    for (const Zoom_Entry& entry : Zoom_Menu(s)) {
        QAction* action = mnuZOOM_->addAction(To_Q(entry.Caption));
        action->setObjectName(To_Q(entry.Name));
        action->setVisible(entry.Visible);
        action->setEnabled(entry.Enabled);
        // The menu action outlives the entry, which goes when the loop ends, so the handler
        // captures a copy of the target.
        const Zoom_Point target = entry.Target;
        connect(action, &QAction::triggered, this, [this, target] { Open_Point_Zoom(target); });
    }

    // Square, 0.9 of the screen's height, at the top right of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen an area of 800 by 600 stands in: the side is then 540 and the window is
    // placed at x = 260.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const int side = std::max(100, static_cast<int>(area.height() * 0.9));
    const int picture_side = std::max(50, side - menu_bar_->sizeHint().height());
    picture_ = new Canvas(QSize(picture_side, picture_side), this);
    picture_->setObjectName("picture");
    picture_->setFixedSize(picture_side, picture_side);
    picture_->Set_Back_Color(Button_Face_Colour);
    picture_->Clear_Primitives();
    layout->addWidget(picture_, 0, Qt::AlignLeft | Qt::AlignTop);
    setFixedSize(side, side);
    move(area.x() + area.width() - side, area.y());
    Make_Speed_Legend();

    connect(picture_, &Canvas::Mouse_Down, this,
            [this](Qt::MouseButton b, Qt::MouseButtons, double x, double y) {
                Form_MouseDown(b, x, y);
            });
    connect(picture_, &Canvas::Mouse_Move, this,
            [this](Qt::MouseButtons held, double x, double y) { Form_MouseMove(held, x, y); });
    connect(
        picture_, &Canvas::Mouse_Up, this,
        [this](Qt::MouseButton b, Qt::MouseButtons, double x, double y) { Form_MouseUp(b, x, y); });
    connect(picture_, &Canvas::Double_Clicked, this, [this] { close(); });

    // The scale has to be set before anything is drawn, because the items are given in map
    // coordinates and not in pixels.
    scale_ = Task_Map_Scale(s);
    picture_->Scale(scale_.Left, scale_.Top, scale_.Right, scale_.Bottom);
    setWindowTitle(Message_To_Q(Goal_Scan_Caption(s)));
    picture_->Set_Draw_Width(2);
    Draw_Items(Task_Map_Items(s));
}

void Task_Draw::Make_Speed_Legend() {
    const Program_State& s = context_.state;
    spd_ = new QFrame(picture_);
    spd_->setObjectName("spd");
    spd_->setGeometry(0, Pixels(4000), Pixels(500), Pixels(1250));
    struct Legend_Label {
        const char* name;
        std::string caption;
        Long colour;
        const char* tip;
    };
    const Legend_Label labels[] = {
        {"minsp", Min_Speed_Caption(s), s.Min_Speed_Color,
         "Minimum Speed in km/h. Anything below this is considered walking and triggers the "
         "warning Too Slow in the final score. Set this in SETUP/TASK/VALUES"},
        {"sp10", "10-30", Colour_Blue, "speed range in km/h is drawn in this color"},
        {"sp30", "30-50", Colour_Green, "Speed range in km/h is drawn in this color"},
        {"sp50", ">50", Colour_Yellow, "Speed range in km/h is drawn in this color"},
        {"maxsp", Max_Speed_Caption(s), s.Max_Speed_Color,
         "Any speed in excess of this in km/h is drawn in this color. And triggers a Too Fast "
         "warning. Modify this in Menu Option SETUP/TASK/VALUES"},
    };
    // Every caption is shown whole: the legend is as wide as the widest.
    int width = Pixels(500);
    // Each caption's text width is measured, plus 4 pixels of room; the 33 pixels above are the
    // least width.
    for (const Legend_Label& l : labels)
        width = std::max(width, spd_->fontMetrics().horizontalAdvance(To_Q(l.caption)) + 4);
    spd_->resize(width, spd_->height());
    int top = 0;
    for (const Legend_Label& l : labels) {
        auto* label = new QLabel(To_Q(l.caption), spd_);
        label->setObjectName(l.name);
        label->setToolTip(QString::fromLatin1(l.tip));
        label->setGeometry(0, top, width, Pixels(250));
        Set_Back_Colour(label, l.colour);
        // The frame is disabled, which greys its text: the caption keeps a
        // colour that reads on its back colour (black on yellow).
        const QColor back = Colour_Of(l.colour);
        const QColor text = back.lightness() > 100 ? Qt::black : Qt::white;
        QPalette p = label->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::WindowText, text);
        label->setPalette(p);
        // Five labels of 16 pixels stack to 80, which fits the frame's height of 83.
        top += Pixels(250);
    }
    spd_->setEnabled(false);
}

// Items are drawn in list order, so a later one lies over an earlier one. A line without a colour
// of its own takes the canvas's current drawing colour.
void Task_Draw::Draw_Items(const std::vector<Map_Item>& items) {
    Canvas& c = *picture_;
    for (const Map_Item& item : items) {
        switch (item.What) {
        case Map_Item::Kind::Circle:
            c.Circle(item.At.X, item.At.Y, item.Radius, item.Colour, item.Aspect);
            break;
        case Map_Item::Kind::Line:
            c.Line(item.At.X, item.At.Y, item.To.X, item.To.Y,
                   item.Colour.value_or(c.Fore_Color()));
            break;
        case Map_Item::Kind::Label:
            c.Current_X = item.At.X;
            c.Current_Y = item.At.Y;
            c.Print(item.Text);
            break;
        }
    }
}

void Task_Draw::Draw_Min_Max_Info(Single x, Single y, const std::string& text) {
    picture_->Current_X = x;
    picture_->Current_Y = y;
    picture_->Print(text);
}

// Longitude is X and latitude is Y. The fill style goes back to transparent so that later circles
// stay hollow, but the fill colour is left at this marker's colour, and a Solid_Circle mark drawn
// next is filled with it.
void Task_Draw::Draw_Point_Marker(const Lat_Lon& point, Long colour) {
    Canvas& c = *picture_;
    c.Set_Fill(Fill_Style::Solid);
    c.Set_Fill_Color(colour);
    c.Circle(point.Lon, point.Lat, Point_Marker_Km * context_.state.Degrees_Per_Km, colour);
    c.Set_Fill(Fill_Style::Transparent);
}

void Task_Draw::Draw_Marker_Line(const Lat_Lon& a, const Lat_Lon& b, Long colour) {
    picture_->Line(a.Lon, a.Lat, b.Lon, b.Lat, colour);
}

void Task_Draw::Draw_Mark(const Map_Mark& mark) {
    Canvas& c = *picture_;
    switch (mark.Kind) {
    case Map_Mark::Shape::Point_Marker:
        Draw_Point_Marker(mark.From, mark.Colour);
        break;
    case Map_Mark::Shape::Solid_Circle:
        // Filled with the map's fill colour as it stands.
        c.Set_Fill(Fill_Style::Solid);
        c.Circle(mark.From.Lon, mark.From.Lat, mark.Radius_Km * context_.state.Degrees_Per_Km,
                 mark.Colour);
        c.Set_Fill(Fill_Style::Transparent);
        break;
    case Map_Mark::Shape::Line:
        Draw_Marker_Line(mark.From, mark.To, mark.Colour);
        break;
    case Map_Mark::Shape::Xor_Line: {
        // Exclusive-or drawing makes a second, identical line remove the first. The mode in force
        // before is put back so that later marks are drawn normally.
        const Draw_Mode saved = c.Mode();
        c.Set_Mode(Draw_Mode::Xor_Pen);
        Draw_Marker_Line(mark.From, mark.To, mark.Colour);
        c.Set_Mode(saved);
        break;
    }
    case Map_Mark::Shape::Text:
        Draw_Min_Max_Info(static_cast<Single>(mark.From.Lon), static_cast<Single>(mark.From.Lat),
                          mark.Text);
        break;
    }
}

// The old zoom window is unloaded first, so that one opened for an earlier point is not simply
// shown again. The target is stored before the new window is shown, so that it is in the state by
// then.
void Task_Draw::Open_Point_Zoom(const Zoom_Point& target) {
    context_.host.Unload_Window("FixedZoom");
    context_.state.Zoom_Target = target;
    context_.host.Show_Window("FixedZoom");
}

// Starts a drag: the pen settings are saved for Form_MouseUp to restore, and all three corners
// start at the pressed point. No box is drawn yet.
void Task_Draw::Form_MouseDown(Qt::MouseButton button, double x, double y) {
    if (button != Qt::RightButton) return;
    Canvas& c = *picture_;
    Saved_Fore_Color_ = c.Fore_Color();
    Saved_Draw_Mode_ = c.Mode();
    c.Set_Fore_Color(Colour_Red);
    c.Set_Mode(Draw_Mode::Xor_Pen);
    Drag_Start_ = Drag_Corner_ = Drag_End_ =
        Map_Point{static_cast<Single>(x), static_cast<Single>(y)};
    dragging_ = true;
}

// Draws the four sides with the pen as it stands, which during a drag is exclusive-or, so calling
// this twice with the same corners removes the box. From (1, 2) to (4, 6) it goes through (4, 2),
// (4, 6) and (1, 6) back to the start.
void Task_Draw::Draw_Drag_Box() {
    Canvas& c = *picture_;
    const Map_Point a = Drag_Start_, b = Drag_Corner_;
    c.Line(a.X, a.Y, b.X, a.Y);
    c.Line(b.X, a.Y, b.X, b.Y);
    c.Line(b.X, b.Y, a.X, b.Y);
    c.Line(a.X, b.Y, a.X, a.Y);
}

void Task_Draw::Form_MouseMove(Qt::MouseButtons held, double x, double y) {
    if (!dragging_ || held != Qt::RightButton) return;
    // Removes the box at the old corner before the corner moves; the call below draws the new one.
    // On the first move the old box is a single point, whose four exclusive-or lines cancel out.
    Draw_Drag_Box();
    Drag_Corner_ = Map_Point{static_cast<Single>(x), static_cast<Single>(y)};
    Draw_Drag_Box();
}

void Task_Draw::Form_MouseUp(Qt::MouseButton button, double x, double y) {
    if (button != Qt::RightButton || !dragging_) return;
    // Cleared before the message box below can open, so that mouse moves arriving meanwhile draw
    // no box.
    dragging_ = false;
    Drag_End_ = Map_Point{static_cast<Single>(x), static_cast<Single>(y)};
    // Removes the last box drawn. It works from Drag_Corner_ and not Drag_End_, since the button
    // may be released at a point no move reported. The pen is restored afterwards, because the
    // removal needs the drag's colour and mode.
    Draw_Drag_Box();
    picture_->Set_Fore_Color(Saved_Fore_Color_);
    picture_->Set_Mode(Saved_Draw_Mode_);

    // An empty result means the box is too small: the operator is told, and the stored zoom boxes
    // and any open zoom window stay as they were.
    const auto box = Drag_Zoom_Box(Drag_Start_, Drag_End_);
    if (!box) {
        context_.services.prompter->Message_Box(Box_Too_Small_Message, Buttons::OK);
        return;
    }
    Program_State& s = context_.state;
    s.Zoom_Box = *box;
    s.Previous_Zoom_Box = *box;
    context_.host.Unload_Window("FullScreenZoom");
    context_.host.Show_Window("FullScreenZoom");
}

void Task_Draw::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

// ---- Task_Map_Link ----

Task_Draw* Task_Map_Link::Map() {
    // The cast gives null when the host returns no window or one of another type, so callers test
    // the result before drawing.
    return qobject_cast<Task_Draw*>(host_.Load_Window(Map_Window));
}

Task_Draw* Task_Map_Link::Open_Map() const {
    return qobject_cast<Task_Draw*>(host_.Window(Map_Window));
}

Task_Map_Link::~Task_Map_Link() {
    Flush_Lines();
}

void Task_Map_Link::Unload() {
    Flush_Lines();
    // The guarded pointer turns null if unloading deletes the map at once. The test below then
    // matters twice over: sendPostedEvents with a null receiver would deliver the deferred
    // deletions of all objects, not just the map's.
    const QPointer<Task_Draw> map = Open_Map();
    host_.Unload_Window(Map_Window);
    // The map goes now, not once the event loop is reached again: a batch
    // run closes it after every pilot and reaches the loop only when it
    // ends, and would keep a map per pilot meanwhile, each with its picture
    // and every line drawn on it. The scoring window closes the map from its
    // own buttons and runs only, never from within the map's own events.
    if (map) QCoreApplication::sendPostedEvents(map, QEvent::DeferredDelete);
}

void Task_Map_Link::Set_Caption(const std::string& caption) {
    Flush_Lines();
    if (Task_Draw* map = Map()) map->setWindowTitle(Message_To_Q(caption));
}

void Task_Map_Link::Show() {
    Flush_Lines();
    host_.Show_Window(Map_Window);
}

void Task_Map_Link::Draw_Line(Map_Point from, Map_Point to, Long colour) {
    Task_Draw* map = Map();
    if (!map) return;
    // Waiting lines belong to the map they were drawn for, so they are flushed to it before lines
    // for another map are collected.
    if (map != lines_map_) {
        Flush_Lines();
        lines_map_ = map;
    }
    // The first line of a batch starts the timer, which fires when the event loop is next reached;
    // 500 lines drawn in one go thus cost one Lines call. If another call flushes earlier, the
    // timer finds the list empty and does nothing, or draws what has gathered since.
    if (lines_.empty())
        QTimer::singleShot(0, &lines_turn_, [this] { Flush_Lines(); });
    lines_.push_back(Canvas::Segment{from.X, from.Y, to.X, to.Y, colour});
}

void Task_Map_Link::Flush_Lines() {
    if (lines_.empty()) return;
    // With no map to draw on, the waiting lines are dropped rather than kept for a later map.
    if (lines_map_) lines_map_->Picture().Lines(lines_);
    lines_.clear();
}

void Task_Map_Link::Draw_Marks(const std::vector<Map_Mark>& marks) {
    // Lines drawn earlier go on the map first, so that the marks lie over them and an exclusive-or
    // line combines with the finished picture. An empty list returns before Map() is asked for a
    // window.
    Flush_Lines();
    if (marks.empty()) return;
    if (Task_Draw* map = Map())
        for (const Map_Mark& mark : marks)
            map->Draw_Mark(mark);
}

void Task_Map_Link::Repaint() {
    Flush_Lines();
    // repaint() paints at once, where update() would wait for the event loop, which a long run may
    // not reach for some time.
    if (Task_Draw* map = Open_Map()) map->repaint();
}

} // namespace qv
