// What the display windows have in common: the window context, a picture
// (a canvas named "picture") and the scale it was drawn at; the picture's
// mouse handed to Form_MouseDown, Form_MouseMove and Form_MouseUp; a double
// click, on the picture or on the form, closes the window; a redraw closes
// it and opens it afresh under its name. Also the red exclusive-or rubber
// band with which the map views zoom in, and the named check boxes and
// buttons of their control rows.
#pragma once

#include "core/ui/canvas.h"
#include "core/ui/window_host.h"
#include "display/view_picture.h"
#include "scoring/scan_context.h"

#include <QWidget>

#include <optional>
#include <string>

class QBoxLayout;
class QCheckBox;
class QLayout;
class QPushButton;

namespace qv {

// The rubber band of the map views, in the picture's local kilometres: the
// right button down starts it (red, exclusive-or pen, the canvas's pen
// saved), a move with the right button held draws it anew, the release
// removes it, gives the pen back and yields the box between its corners.
class Rubber_Band {
  public:
    bool Active() const { return active_; }
    void Press(Canvas& canvas, double x, double y);
    void Drag(Canvas& canvas, double x, double y);
    // The dragged box in positions (Local_Km_To_Lat_Lon of both corners);
    // none when it has no east-west extent. Only while Active().
    std::optional<Zoom_Area> Release(Canvas& canvas, const Program_State& state, double x,
                                     double y);

  private:
    bool active_ = false;
    Map_Point anchor_{}, corner_{};
    Long saved_fore_ = 0;
    Draw_Mode saved_mode_ = Draw_Mode::Copy_Pen;

    void Draw(Canvas& canvas) const;
};

class View_Window : public QWidget {
    Q_OBJECT
  public:
    Canvas& Picture() { return *picture_; }
    View_Scale Scale() const { return scale_; }

  protected:
    // The window's objectName is its given name, its caption the text.
    View_Window(Window_Context& context, const char* name, const char* caption,
                QWidget* parent = nullptr);

    // The side x side picture, in the layout (at the top left) or, without
    // one, at the window's top left corner.
    Canvas* Make_Picture(QBoxLayout* layout, int side);
    // The window at the top right corner of the screen.
    void Place_At_Top_Right();
    // Scales the picture and draws the calls onto it.
    void Show_View(const View_Scale& scale, const std::vector<View_Op>& ops);
    // Closes this window and opens it again, which draws it anew. Nothing
    // of the window may be touched after.
    void Reopen();
    // The right button draws a rubber band on the picture; its release
    // hands the box to Band_Released. Message boxes carry the title.
    void Use_Rubber_Band(std::string message_title);
    // Zoom_Box := box and the view opens afresh on it; without a box (no
    // east-west extent) " Box not big enough " and nothing changes.
    virtual void Band_Released(const std::optional<Zoom_Area>& box);

    // The picture's mouse; the rubber band's part when it is used.
    virtual void Form_MouseDown(Qt::MouseButton button, Qt::MouseButtons held, double x, double y);
    virtual void Form_MouseMove(Qt::MouseButtons held, double x, double y);
    virtual void Form_MouseUp(Qt::MouseButton button, Qt::MouseButtons held, double x, double y);
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    Window_Context& context_;
    Canvas* picture_ = nullptr;
    View_Scale scale_;

  private:
    std::optional<Rubber_Band> band_;
    std::string band_title_;
};

// A check box or button of a control row, named and captioned as given
// (a button without a layout is placed by its window).
QCheckBox* Check_Box(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                     const char* tip = nullptr);
QPushButton* Button(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                    const char* tip = nullptr);
// A box set from a "Y"/"N" option: "Y" ticks, "N" clears, anything else
// leaves it.
void Tick_From(QCheckBox* box, const std::string& option);

} // namespace qv
