#include "view_canvas.h"

#include "core/ui/screen_place.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace qv {

void Scale_Canvas(Canvas& canvas, const View_Scale& scale) {
    canvas.Scale(scale.Left, scale.Top, scale.Right, scale.Bottom);
}

void Draw_View(Canvas& canvas, const std::vector<View_Op>& ops) {
    const Long fore = canvas.Fore_Color();
    const int width = canvas.Draw_Width();
    const Draw_Mode mode = canvas.Mode();
    const Fill_Style fill = canvas.Fill();
    const Long fill_colour = canvas.Fill_Color();
    std::vector<Canvas::Segment> run;
    for (size_t i = 0; i < ops.size(); ++i) {
        const View_Op& op = ops[i];
        canvas.Set_Draw_Width(op.Width);
        canvas.Set_Mode(op.Xor ? Draw_Mode::Xor_Pen : Draw_Mode::Copy_Pen);
        switch (op.What) {
        case View_Op::Kind::Line: {
            // A run of lines of one width and pen mode (a track) goes at once.
            run.clear();
            size_t j = i;
            for (; j < ops.size() && ops[j].What == View_Op::Kind::Line &&
                   ops[j].Width == op.Width && ops[j].Xor == op.Xor;
                 ++j)
                run.push_back({ops[j].X1, ops[j].Y1, ops[j].X2, ops[j].Y2, ops[j].Colour});
            canvas.Lines(run);
            i = j - 1;
            break;
        }
        case View_Op::Kind::Circle:
            if (op.Filled) {
                canvas.Set_Fill(Fill_Style::Solid);
                canvas.Set_Fill_Color(op.Fill_Colour);
            }
            canvas.Circle(op.X1, op.Y1, op.Radius, op.Colour);
            if (op.Filled) {
                canvas.Set_Fill(fill);
                canvas.Set_Fill_Color(fill_colour);
            }
            break;
        case View_Op::Kind::Text:
            canvas.Set_Fore_Color(op.Colour);
            canvas.Current_X = op.X1;
            canvas.Current_Y = op.Y1;
            canvas.Print(op.Text);
            canvas.Set_Fore_Color(fore);
            break;
        }
    }
    canvas.Set_Draw_Width(width);
    canvas.Set_Mode(mode);
}

int Square_Side(double part_of_screen_height) {
    // Of the height a window has below its title bar, on the screen less its
    // task bars: a view as tall as the whole screen ran off its bottom.
    const int height = Free_Window_Height(nullptr);
    return std::max(200, static_cast<int>(height * part_of_screen_height));
}

} // namespace qv
