#include "screen_place.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {

// The frame's margins once the window manager has told them; until then a
// title bar's worth above the window.
QMargins Frame_Margins(const QWidget* window) {
    if (!window) return QMargins(0, Title_Bar_Allowance, 0, 0);
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    if (frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    return QMargins(0, Title_Bar_Allowance, 0, 0);
}

} // namespace

QRect Free_Screen_Area(const QWidget* window) {
    const QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

int Free_Window_Height(const QWidget* window) {
    const QMargins m = Frame_Margins(window);
    return Free_Screen_Area(window).height() - m.top() - m.bottom();
}

void Place_On_Screen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    // The size it will have when shown: its layout may need more than it
    // was given.
    if (window->layout()) window->layout()->activate();
    window->resize(window->size().expandedTo(window->minimumSize()));
    const QRect area = Free_Screen_Area(window);
    const QMargins m = Frame_Margins(window);
    const int frame_width = window->width() + m.left() + m.right();
    const int frame_height = window->height() + m.top() + m.bottom();
    // pos() of a window is its frame's top left corner.
    QPoint at = window->pos();
    if (!window->testAttribute(Qt::WA_Moved))
        at = QPoint(area.x() + (area.width() - frame_width) / 2,
                    area.y() + (area.height() - frame_height) / 2);
    at.setX(std::max(area.x(), std::min(at.x(), area.x() + area.width() - frame_width)));
    at.setY(std::max(area.y(), std::min(at.y(), area.y() + area.height() - frame_height)));
    window->move(at);
}

} // namespace qv
