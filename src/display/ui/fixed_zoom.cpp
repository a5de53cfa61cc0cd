/*
 * Builds the option row and the picture, loads the options from the program state, and draws once
 * at the end of construction. The boxes write straight back to the state but do not redraw; a new
 * picture comes from reopening the window, which reads the state again. The turning speed passes
 * through one rule whether it is typed or loaded, so the box and the state agree.
 */
#include "fixed_zoom.h"

#include "core/ui/qt_seams.h"
#include "display/point_zoom.h"
#include "scoring_link.h"
#include "view_canvas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

FixedZoom::FixedZoom(Window_Context& context, QWidget* parent)
    : View_Window(context, "FixedZoom", Point_Zoom_First_Caption, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    shwgrd_ = Check_Box(this, row, "shwgrd", "Show Grid");
    rings_ = Check_Box(this, row, "rings", "Show Rings");
    error_ = Check_Box(this, row, "error", "Show Error");
    inter_ = Check_Box(this, row, "inter", "Show Interpolated Points");
    stsc_ = Check_Box(this, row, "stsc", "Show Timestamps");
    sturns_ = Check_Box(this, row, "sturns", "Show Turns");
    speed_ = new QLineEdit(this);
    speed_->setObjectName("speed");
    speed_->setFixedWidth(36);
    row->addWidget(speed_);
    lb1_ = new QLabel("km/h turning speed", this);
    lb1_->setObjectName("lb1");
    row->addWidget(lb1_);
    usewpt_ = Check_Box(this, row, "usewpt", "USE_WAYPOINTS");
    Redraw_ = Button(this, row, "Redraw", "Redraw");
    row->addStretch();
    // Hidden from the start, because a box that stays unticked sends no toggled signal and
    // sturns_Click would then not run to hide them.
    speed_->hide();
    speed_->setEnabled(false);
    lb1_->hide();

    // Square, as tall as the screen.
    const int side = Square_Side(1.0);
    // The picture gets the height left below the option row, but no less than 100 pixels.
    const int picture_side = std::max(100, side - row->sizeHint().height() - 16);
    Make_Picture(layout, picture_side);
    resize(side, side);

    Program_State& s = context_.state;
    connect(shwgrd_, &QCheckBox::toggled, this, [&s](bool on) { s.Show_Grid = To_Flag(on); });
    // The returned handler refers to the state's own string, not a copy, so the state has to
    // outlive the window.
    auto yes_no = [](std::string& option) {
        return [&option](bool on) { option = on ? "Y" : "N"; };
    };
    connect(rings_, &QCheckBox::toggled, this, yes_no(s.Show_Rings));
    connect(error_, &QCheckBox::toggled, this, yes_no(s.Show_Error));
    connect(inter_, &QCheckBox::toggled, this, yes_no(s.Show_Interpolated));
    connect(stsc_, &QCheckBox::toggled, this, yes_no(s.Show_Timestamp));
    connect(sturns_, &QCheckBox::toggled, this, [this](bool on) { sturns_Click(on); });
    connect(speed_, &QLineEdit::textChanged, this, [this](const QString& t) { speed_Change(t); });
    // Listens to clicked, which setChecked does not send. Loading the option in Form_Load
    // therefore does not call show() while the window is still being built.
    connect(usewpt_, &QCheckBox::clicked, this, [this, &s](bool on) {
        s.Use_Waypoints = on ? "Y" : "N";
        show();
    });
    // Closed and opened again, the window draws the same target anew.
    connect(Redraw_, &QPushButton::clicked, this, [this] { Reopen(); });

    // Runs after the connections, so that loaded values pass through the handlers, and before the
    // drawing, because it can change Turning_Speed.
    Form_Load();
    Show_Point_Zoom();
}

void FixedZoom::Form_Load() {
    const Program_State& s = context_.state;
    usewpt_->setChecked(s.Use_Waypoints == "Y");
    Tick_From(stsc_, s.Show_Timestamp);
    Tick_From(rings_, s.Show_Rings);
    Tick_From(error_, s.Show_Error);
    Tick_From(inter_, s.Show_Interpolated);
    Tick_From(sturns_, s.Show_Turns);
    shwgrd_->setChecked(s.Show_Grid);
    // Opening the window can alter the stored speed: 7 m/s shows as 26 and is read back as 26 /
    // 3.6, about 7.22 m/s.
    speed_->setText(To_Q(Turning_Speed_Text(s.Turning_Speed)));
    // An unchanged text runs no rule: the speed is the shown whole km/h.
    speed_Change(speed_->text());
}

void FixedZoom::Show_Point_Zoom() {
    Program_State& s = context_.state;
    // Cleared first, since the drawing below adds its waypoint lines to this list.
    context_.services.lstTask->Clear();
    setWindowTitle(Message_To_Q(Point_Zoom_Caption(s)));
    Scoring_Analysis_List analist(context_.host);
    Show_View(Point_Zoom_Scale(s), Draw_Point_Zoom(s, *context_.services.lstTask, analist).Ops);
}

// Unticking leaves Turning_Speed as it is, so ticking again brings back the same figure.
void FixedZoom::sturns_Click(bool ticked) {
    Program_State& s = context_.state;
    if (!ticked) {
        s.Show_Turns = "N";
        speed_->hide();
        speed_->setEnabled(false);
        lb1_->hide();
        return;
    }
    s.Show_Turns = "Y";
    speed_->show();
    speed_->setEnabled(true);
    speed_->setText(To_Q(Turning_Speed_Text(s.Turning_Speed)));
    lb1_->show();
}

// Runs at each keystroke: typing "1" on the way to "15" stores 1 / 3.6 m/s for a moment. Emptying
// the box puts "20" back into it.
void FixedZoom::speed_Change(const QString& text) {
    const Turning_Speed_Entry entry = Read_Turning_Speed(From_Q(text));
    context_.state.Turning_Speed = entry.Speed;
    if (To_Q(entry.Text) != text) {
        // Without the blocker, setText would send textChanged and enter this method again. It ends
        // with this block, so later typing is heard.
        const QSignalBlocker block(speed_);
        speed_->setText(To_Q(entry.Text));
    }
}

} // namespace qv
