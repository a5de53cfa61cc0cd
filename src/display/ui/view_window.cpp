/*
 * Makes the square picture of a display window, hands its mouse to virtual handlers and zooms by a
 * rubber band. A derived window calls Make_Picture before anything that draws, since Show_View and
 * the band work through picture_. Where a band is in use, right press, drag and release pass
 * through the Form_Mouse handlers to Rubber_Band, and the box it yields goes to Band_Released.
 * That stores the box in the shared program state and reopens the window by name, so the zoom
 * outlives the window object that made it.
 */
#include "view_window.h"

#include "display/full_screen_zoom.h"
#include "scoring/task_map.h"
#include "scoring/track_colours.h"
#include "view_canvas.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace qv {

View_Window::View_Window(Window_Context& context, const char* name, const char* caption,
                         QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(name);
    setWindowTitle(caption);
}

Canvas* View_Window::Make_Picture(QBoxLayout* layout, int side) {
    picture_ = new Canvas(QSize(side, side), this);
    picture_->setObjectName("picture");
    // In a layout the size is fixed, so that the layout cannot stretch the square; without one the
    // picture is laid at the window's origin.
    if (layout) {
        picture_->setFixedSize(side, side);
        layout->addWidget(picture_, 0, Qt::AlignLeft | Qt::AlignTop);
    } else {
        picture_->setGeometry(0, 0, side, side);
    }
    picture_->Clear_Primitives();
    // The handlers are virtual, so an override in a derived window receives these signals without
    // a connection of its own.
    connect(picture_, &Canvas::Mouse_Down, this, &View_Window::Form_MouseDown);
    connect(picture_, &Canvas::Mouse_Move, this, &View_Window::Form_MouseMove);
    connect(picture_, &Canvas::Mouse_Up, this, &View_Window::Form_MouseUp);
    connect(picture_, &Canvas::Double_Clicked, this, &QWidget::close);
    return picture_;
}

void View_Window::Place_At_Top_Right() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // width() is read here, so the window needs its final size before the call. On a screen
        // 1920 wide starting at 0, a window 800 wide goes to x = 1120.
        const QRect area = screen->geometry();
        move(area.x() + area.width() - width(), area.y());
    }
}

void View_Window::Show_View(const View_Scale& scale, const std::vector<View_Op>& ops) {
    scale_ = scale;
    // The scale goes first, because the calls are given in its units.
    Scale_Canvas(*picture_, scale_);
    Draw_View(*picture_, ops);
}

void View_Window::Reopen() {
    // Host and name are taken out first: once the window is unloaded, neither context_ nor
    // objectName() may be read.
    Qt_Window_Host& host = context_.host;
    const std::string name = objectName().toStdString();
    host.Unload_Window(name);
    host.Show_Window(name);
}

void View_Window::Use_Rubber_Band(std::string message_title) {
    band_.emplace();
    band_title_ = std::move(message_title);
}

void View_Window::Band_Released(const std::optional<Zoom_Area>& box) {
    if (!box) {
        context_.services.prompter->Message_Box(Box_Too_Small_Message, Buttons::OK, band_title_);
        return;
    }
    // Stored before Reopen, which ends the use of this object; the box has to be in the state by
    // then.
    context_.state.Zoom_Box = *box;
    Reopen();
}

void View_Window::Form_MouseDown(Qt::MouseButton button, Qt::MouseButtons, double x, double y) {
    if (band_ && button == Qt::RightButton) band_->Press(*picture_, x, y);
}

void View_Window::Form_MouseMove(Qt::MouseButtons held, double x, double y) {
    // The right button must be the only one held; with a second button down the band stays where
    // it is.
    if (band_ && held == Qt::RightButton) band_->Drag(*picture_, x, y);
}

void View_Window::Form_MouseUp(Qt::MouseButton button, Qt::MouseButtons, double x, double y) {
    // A release without a press on the band is ignored; it would draw a stray band and set the pen
    // from stale saved values.
    if (!band_ || button != Qt::RightButton || !band_->Active()) return;
    Band_Released(band_->Release(*picture_, context_.state, x, y));
}

void View_Window::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

// ---- the rubber band ----

void Rubber_Band::Draw(Canvas& c) const {
    const Map_Point a = anchor_, b = corner_;
    c.Line(a.X, a.Y, b.X, a.Y);
    c.Line(b.X, a.Y, b.X, b.Y);
    c.Line(b.X, b.Y, a.X, b.Y);
    c.Line(a.X, b.Y, a.X, a.Y);
}

void Rubber_Band::Press(Canvas& c, double x, double y) {
    saved_fore_ = c.Fore_Color();
    saved_mode_ = c.Mode();
    c.Set_Fore_Color(Colour_Red);
    c.Set_Mode(Draw_Mode::Xor_Pen);
    // corner_ is the far corner of the band now on the picture. Drag and Release need it to draw
    // that same band again and so erase it.
    anchor_ = corner_ = Map_Point{static_cast<Single>(x), static_cast<Single>(y)};
    active_ = true;
}

void Rubber_Band::Drag(Canvas& c, double x, double y) {
    if (!active_) return;
    Draw(c); // drawn again with the exclusive-or pen, the old band is gone
    corner_ = Map_Point{static_cast<Single>(x), static_cast<Single>(y)};
    Draw(c);
}

std::optional<Zoom_Area> Rubber_Band::Release(Canvas& c, const Program_State& state, double x,
                                              double y) {
    active_ = false;
    // Erases the band at the last dragged corner, which works only while the exclusive-or pen is
    // still set, so the pen is given back afterwards. The box itself ends at the release point,
    // not at corner_.
    Draw(c);
    c.Set_Fore_Color(saved_fore_);
    c.Set_Mode(saved_mode_);
    const Lat_Lon a = Local_Km_To_Lat_Lon(state, anchor_.X, anchor_.Y);
    const Lat_Lon b = Local_Km_To_Lat_Lon(state, static_cast<Single>(x), static_cast<Single>(y));
    return Drag_Zoom_Box(To_Map_Point(a), To_Map_Point(b));
}

// ---- control rows ----

QCheckBox* Check_Box(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                     const char* tip) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    if (tip) box->setToolTip(tip);
    layout->addWidget(box);
    return box;
}

QPushButton* Button(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                    const char* tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (tip) button->setToolTip(tip);
    if (layout) layout->addWidget(button);
    return button;
}

void Tick_From(QCheckBox* box, const std::string& option) {
    // A change of state emits the box's toggled signal, so handlers connected before this call
    // will run.
    if (option == "Y") box->setChecked(true);
    if (option == "N") box->setChecked(false);
}

} // namespace qv
