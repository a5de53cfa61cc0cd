/*
 * Shows one zoomed box of the task map and lets the operator measure, and score a pilot, on it.
 * The constructor wires the option boxes to the shared Program_State and ends with Form_Load,
 * which ticks them from that state, sets the scale and draws. Zoom boxes, option flags and
 * Distance_Mode live in the state, because Reopen replaces the window and its members are lost. In
 * distance mode a row of List1_ gives the reference point and the target mark,
 * Update_Cursor_Distance measures from that point to the cursor, and a Shift click hands the
 * result to Score_Up_To_Cursor.
 */
#include "full_screen_zoom_window.h"

#include "core/files.h"
#include "core/geodesy.h"
#include "core/ui/qt_seams.h"
#include "display/cursor_score.h"
#include "scoring/result_files.h"
#include "scoring/result_walk.h"
#include "scoring/score_file.h"
#include "scoring/task_map.h"
#include "scoring/track_colours.h"
#include "scoring/ui/cylinder.h"
#include "scoring_link.h"
#include "view_canvas.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

FullScreenZoom::FullScreenZoom(Window_Context& context, QWidget* parent)
    : View_Window(context, "FullScreenZoom", Full_Screen_Zoom_Title, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    stsc_ = Check_Box(this, row, "stsc", "Show Timestamps");
    shwgrd_ = Check_Box(this, row, "shwgrd", "Show 10m Grid");
    shwalt_ = Check_Box(this, row, "shwalt", "Altitude");
    shsp_ = Check_Box(this, row, "shsp", "Speed");
    lift_ = Check_Box(this, row, "lift", "Lift/Sink");
    dist_ = Check_Box(this, row, "dist", "Distance");
    another_ = Check_Box(this, row, "another", "Another TRK");
    Redraw_ = Button(this, row, "Redraw", "Redraw");
    row->addStretch();

    // 0.9 of the screen's height, at the centre of the screen.
    const int side = Square_Side(0.9);
    const int lists_width = 130;
    // The picture takes the height; the two lists stand beside it.
    const int picture_side = std::max(100, side - row->sizeHint().height() - 16);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);
    Make_Picture(body, picture_side);
    Use_Rubber_Band("QV");
    picture_->setCursor(Qt::ArrowCursor);
    picture_->installEventFilter(this);
    // The distance read-out follows the cursor whatever the buttons.
    picture_->setMouseTracking(true);
    auto* lists = new QVBoxLayout;
    body->addLayout(lists);
    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    List1_->setFixedWidth(lists_width);
    lists->addWidget(List1_);
    trklist_ = new QListWidget(this);
    trklist_->setObjectName("trklist");
    trklist_->setFixedWidth(lists_width);
    lists->addWidget(trklist_);
    lists->addStretch();
    // With side 972 and a button row 24 high the picture is 972 - 24 - 16 = 932. As 932 + 130 + 16
    // = 1078 is more than 972, the window is made 1078 wide, leaving room for the lists.
    resize(std::max(side, picture_side + lists_width + 16), side);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - side) / 2);
    }

    // The lambdas capture the state object itself through s, not the local name, so the state has
    // to outlive the window. They only store the flag; the picture changes at the next drawing.
    Program_State& s = context_.state;
    connect(stsc_, &QCheckBox::toggled, this, [&s](bool on) { s.Show_Timestamp = on ? "Y" : "N"; });
    connect(shwgrd_, &QCheckBox::toggled, this, [&s](bool on) { s.Show_Grid = To_Flag(on); });
    connect(shwalt_, &QCheckBox::toggled, this, [&s](bool on) { s.Show_Altitude = To_Flag(on); });
    connect(shsp_, &QCheckBox::toggled, this, [&s](bool on) { s.Show_Speed = To_Flag(on); });
    connect(lift_, &QCheckBox::toggled, this, [&s](bool on) { s.Show_Lift = To_Flag(on); });
    // Connected to clicked, which setChecked does not emit: Form_Load ticks this box and then
    // calls dist_Click itself, so with toggled the list would be read twice.
    connect(dist_, &QCheckBox::clicked, this, [this](bool on) { dist_Click(on); });
    connect(another_, &QCheckBox::toggled, this, [this](bool on) { another_Click(on); });
    connect(List1_, &QListWidget::currentRowChanged, this, [this](int r) { List1_Click(r); });
    // itemClicked also fires for the row that is already current, so the same track can be chosen
    // again.
    connect(trklist_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { trklist_Click(item->text()); });
    connect(Redraw_, &QPushButton::clicked, this, [this] { Reopen(); });

    // Has to stay last: it uses the picture, both lists and the connections made above.
    Form_Load();
}

// Runs with the signals connected, so ticking an option box here can write back to the state the
// very value just read from it.
void FullScreenZoom::Form_Load() {
    Program_State& s = context_.state;
    trklist_->hide();
    another_->setChecked(false);
    Tick_From(stsc_, s.Show_Timestamp);
    shwgrd_->setChecked(s.Show_Grid);
    shwalt_->setChecked(s.Show_Altitude);
    shsp_->setChecked(s.Show_Speed);
    lift_->setChecked(s.Show_Lift);

    picture_->setCursor(Qt::ArrowCursor);
    dist_->setText("Distance");
    setWindowTitle(Message_To_Q(Zoom_Caption(s)));
    scale_ = Full_Screen_Zoom_Scale(s);
    Scale_Canvas(*picture_, scale_);
    // Distance mode comes back on by itself; its list selects the pilot's
    // target row and needs the scale.
    if (s.Distance_Mode) {
        dist_->setChecked(true);
        dist_Click(true);
    } else {
        dist_->setChecked(false);
        List1_->hide();
        Distance_Active_ = false;
    }

    Scoring_Analysis_List analist(context_.host);
    Zoom_Drawing drawing = Draw_Full_Screen_Zoom(s, analist, scale_.Right);
    Draw_View(*picture_, drawing.Sketch.Ops);
    // A mark returned by the drawing replaces the one List1_Click may have set while distance mode
    // was restored above.
    if (drawing.Target_Mark) Target_Mark_ = *drawing.Target_Mark;
}

// Refreshes Target_Mark_ as well as drawing. When no mark comes back the old one is kept, so a
// caller has to read Target_Mark_ after this call.
void FullScreenZoom::Draw_Closest_Line() {
    View_Sketch sketch;
    if (const auto mark = Draw_Zoom_Closest_Line(context_.state, sketch)) Target_Mark_ = *mark;
    Draw_View(*picture_, sketch.Ops);
}

// ---- distance mode ----

void FullScreenZoom::dist_Click(bool ticked) {
    Program_State& s = context_.state;
    s.Distance_Mode = To_Flag(ticked);
    if (!ticked) {
        List1_->hide();
        Distance_Active_ = false;
        dist_->setText("Distance");
        picture_->setCursor(Qt::ArrowCursor);
        return;
    }
    List1_->show();
    Distance_Active_ = true;
    Read_Reference_List();
    picture_->setCursor(Qt::CrossCursor);
}

void FullScreenZoom::Read_Reference_List() {
    // Clearing a list with a current row reports row -1, which List1_Click turns away before it
    // looks at References_.
    List1_->clear();
    // The qv:: is needed, because the member of the same name hides the free function.
    References_ = qv::Read_Reference_List(context_.state);
    {
        const QSignalBlocker block(List1_);
        for (const std::string& line : References_.Lines)
            List1_->addItem(Message_To_Q(line));
    }
    if (References_.Limit_Reached)
        context_.services.prompter->Message_Box(Reference_Limit_Message, Buttons::OK);
    // Done after the blocker has gone, so that the change of row reaches List1_Click and sets the
    // reference and the mark.
    if (References_.Selected) List1_->setCurrentRow(*References_.Selected);
}

// The row number is the index into References_.Points, so List1_ must keep the order of
// References_ and must not be sorted.
void FullScreenZoom::List1_Click(int row) {
    if (row < 0 || row >= static_cast<int>(References_.Points.size())) return;
    Distance_Reference_ = References_.Points[static_cast<size_t>(row)];
    Reference_Index_ = static_cast<Integer>(row);
    Distance_Active_ = true;
    Target_Mark_ = Local_Km_Point(context_.state, Distance_Reference_->Position);
}

void FullScreenZoom::Update_Cursor_Distance(double x, double y) {
    if (!Distance_Active_ || !Distance_Reference_) return;
    Cursor_Distance_ =
        Get_Distance(Local_Km_To_Lat_Lon(context_.state, x, y), Distance_Reference_->Position);
    dist_->setText(To_Q(Cursor_Distance_Caption(Cursor_Distance_)));
}

// ---- another pilot's track ----

void FullScreenZoom::another_Click(bool ticked) {
    if (!ticked) {
        // Only the list goes away; a track already laid over the view stays in the picture.
        trklist_->hide();
        return;
    }
    trklist_->show();
    const Program_State& s = context_.state;
    if (!s.Task_Loaded || !Is_Directory(s.Pilotdata_Directory)) return;
    // Empties the list first, or ticking the box a second time would show each file twice.
    trklist_->clear();
    for (const std::string& file : List_Track_Files(s.Pilotdata_Directory))
        trklist_->addItem(Path_To_Q(file));
}

void FullScreenZoom::trklist_Click(const QString& file) {
    Other_Pilot_Number_ = Pilot_Number_From_File(Q_To_Path(file));
    if (Other_Pilot_Number_ <= 0) return;
    View_Sketch sketch;
    Scoring_Analysis_List analist(context_.host);
    Draw_Other_Track(context_.state, analist, Other_Pilot_Number_, sketch);
    Draw_View(*picture_, sketch.Ops);
}

// ---- the mouse ----

bool FullScreenZoom::eventFilter(QObject* watched, QEvent* event) {
    // Form_MouseDown is not given the modifier keys, so they are noted here before the picture
    // handles the press. The event is then passed on, not swallowed.
    if (watched == picture_ && event->type() == QEvent::MouseButtonPress)
        press_modifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    return QWidget::eventFilter(watched, event);
}

void FullScreenZoom::Form_MouseDown(Qt::MouseButton button, Qt::MouseButtons held, double x,
                                    double y) {
    if (button != Qt::LeftButton) {
        View_Window::Form_MouseDown(button, held, x, y);
        return;
    }
    // Shift must be the only modifier: Shift with Ctrl falls through to the zoom back. The
    // distance is measured anew first, because Score_Up_To_Cursor takes Cursor_Distance_ as it
    // stands. Without a chosen row both calls return at once and the click has no effect.
    if (press_modifiers_ == Qt::ShiftModifier && Distance_Active_) {
        Update_Cursor_Distance(x, y);
        Score_Up_To_Cursor(x, y);
        return;
    }
    Program_State& s = context_.state;
    s.Zoom_Box = s.Previous_Zoom_Box;
    Reopen();
}

void FullScreenZoom::Form_MouseMove(Qt::MouseButtons held, double x, double y) {
    View_Window::Form_MouseMove(held, x, y);
    Update_Cursor_Distance(x, y);
}

void FullScreenZoom::Band_Released(const std::optional<Zoom_Area>& box) {
    // Even a box refused as too small makes the box shown the one to go
    // back to.
    Program_State& s = context_.state;
    // Copied before the base class handles the release, so that the box on view is what is kept.
    // With box A shown and B dragged, A is stored here and a left click later brings A back.
    s.Previous_Zoom_Box = s.Zoom_Box;
    View_Window::Band_Released(box);
}

// ---- score up to the cursor ----

void FullScreenZoom::Score_Up_To_Cursor(double x, double y) {
    if (!Distance_Reference_) return;
    Program_State& s = context_.state;
    Services& services = context_.services;
    Canvas& c = *picture_;
    const Long saved_fore = c.Fore_Color();
    const Draw_Mode saved_mode = c.Mode();
    c.Set_Fore_Color(Walk_Cyan);
    c.Set_Mode(Draw_Mode::Xor_Pen);
    Draw_Closest_Line();
    // Set again so that the line is drawn in xor whatever mode Draw_Closest_Line left behind.
    c.Set_Mode(Draw_Mode::Xor_Pen);
    // Taken after Draw_Closest_Line, which may move the mark, and kept as a copy so that the
    // second drawing of the line starts from the same point.
    const Map_Point from = Target_Mark_;
    c.Line(from.X, from.Y, x, y);

    // One copy serves the question, the report text and the score, so all three carry the same
    // figure.
    const double distance = Cursor_Distance_;
    const std::string name = Distance_Reference_->Waypoint_Name;
    bool go = services.prompter->Message_Box(Cursor_Score_Question(distance, name),
                                             Buttons::Yes_No) == Answer::Yes;
    // Nothing is written or changed until the operator has said his last Yes.
    if (go && s.Current_Pilot.In_Goal)
        go = services.prompter->Message_Box(Cursor_Score_Goal_Question, Buttons::Yes_No) ==
             Answer::Yes;
    if (go) {
        // The scoring window is optional: without it the score is still recorded and applied, just
        // not shown there.
        Cylinder* scoring = Open_Scoring_Window(context_.host);
        if (scoring) scoring->Draw_Closest_Line_to_next_TP();
        const std::string text = Cursor_Score_Text(distance, name);
        if (!Record_Cursor_Score(s, services, text))
            services.prompter->Message_Box(" Could not add the problem report to " +
                                               Task_Result_File(s, Problem_Log_Name) + " ",
                                           Buttons::OK, " Problem report");
        Apply_Cursor_Score(s, Local_Km_To_Lat_Lon(s, x, y), Reference_Index_, distance);
        if (scoring) {
            scoring->Show_Cyl3_Score();
            Disable_Scoring_Buttons(*scoring);
        }
    }

    // Xor takes a line off again only if colour, mode and both ends are the same as before, so
    // colour and mode are set once more.
    c.Set_Fore_Color(Walk_Cyan);
    c.Set_Mode(Draw_Mode::Xor_Pen);
    c.Line(from.X, from.Y, x, y);
    c.Set_Fore_Color(saved_fore);
    c.Set_Mode(saved_mode);
    Draw_Closest_Line();
}

} // namespace qv
