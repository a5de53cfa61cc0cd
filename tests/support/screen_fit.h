// Whether a window is usable on a small screen (a laptop's 1366x768): it
// lies inside the screen where it opens, with room for the title bar a
// window manager puts above it, and each of its visible controls lies
// inside the window or inside a scroll area that can bring it into view.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <vector>

namespace qv::test {

// The title bar and frame a desktop adds to a window; the offscreen
// platform draws none, so a window that fills the screen's height exactly
// would look as if it fitted.
constexpr int Title_Bar_Height = 30;

// The controls that cannot be reached, named (objectName, else class), and
// "the window" when the window itself is larger than the screen. Empty when
// everything is reachable.
inline std::vector<std::string> Unreachable_Controls(QWidget* window) {
    std::vector<std::string> out;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    // Where the window opens: pos() is the top left of its frame, and the
    // title bar comes above the window's own area.
    const QRect frame(window->pos(), QSize(window->width(), window->height() + Title_Bar_Height));
    // A window that chooses no place is put where the window manager likes,
    // which on a laptop was often too low for it.
    if (window->isWindow() && !window->testAttribute(Qt::WA_Moved))
        out.push_back("the window (placed by the window manager, not by itself)");
    else if (window->isWindow() && !available.contains(frame))
        out.push_back("the window (" + std::to_string(window->width()) + "x" +
                      std::to_string(window->height()) + " at " + std::to_string(frame.x()) + "," +
                      std::to_string(frame.y()) + ")");
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        // A control on a scroll area's page is reached by scrolling; the
        // scroll area itself is checked as a control.
        bool scrolled = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p)) scrolled = true;
        if (scrolled) continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (inside.contains(at)) continue;
        const std::string name = w->objectName().isEmpty() ? w->metaObject()->className()
                                                           : w->objectName().toStdString();
        out.push_back(name + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                      std::to_string(at.width()) + "x" + std::to_string(at.height()));
    }
    return out;
}

// Opens each window by its name through the window host and expects it to
// fit with every control reachable.
template <class Host>
void Expect_Windows_Fit(Host& host, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QWidget* w = host.Open_Window(name);
        ASSERT_NE(w, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(Unreachable_Controls(w), std::vector<std::string>{});
    }
}

} // namespace qv::test
