#include "window_host.h"

#include "qt_seams.h"
#include "screen_place.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace qv {

Qt_Window_Host::Qt_Window_Host(Program_State& state, Services& services)
    : context_{state, services, *this, task_listing_} {
    // Every Garmin menu entry opens a window of its own.
    entries_["GARMIN"] = Entry{nullptr, Instances::New_Per_Argument};
}

Qt_Window_Host::~Qt_Window_Host() = default;

void Qt_Window_Host::Register_Window(const std::string& name, Window_Factory factory,
                                     Instances instances) {
    entries_[name] = Entry{std::move(factory), instances};
}

bool Qt_Window_Host::Is_Registered(const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.factory;
}

QWidget* Qt_Window_Host::Make(const std::string& name, int argument) {
    auto it = entries_.find(name);
    QWidget* w = nullptr;
    if (it != entries_.end() && it->second.factory)
        w = it->second.factory(context_, argument);
    else
        w = Make_Placeholder_Window(name);
    if (w) {
        if (w->objectName().isEmpty()) w->setObjectName(To_Q(name));
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    return w;
}

// Marks a window that has been shown: asked again, a window that takes new
// work is then made afresh.
constexpr const char* Shown_Property = "qvShown";

void Qt_Window_Host::Present(QWidget* w) {
    w->setProperty(Shown_Property, true);
    if (!w->isVisible()) Place_On_Screen(w);
    w->show();
    w->raise();
    w->activateWindow();
}

void Qt_Window_Host::Show_Window(const std::string& name, int argument) {
    Open_Window(name, argument);
}

void Qt_Window_Host::Set_Back_Colour(const std::string& name, Long colour) {
    if (QWidget* w = Load_Window(name)) qv::Set_Back_Colour(w, colour);
}

QWidget* Qt_Window_Host::Open_Window(const std::string& name, int argument) {
    auto it = entries_.find(name);
    const bool per_argument = it != entries_.end() &&
                              it->second.instances == Instances::New_Per_Argument && argument >= 0;
    QWidget* w = nullptr;
    if (per_argument) {
        w = Make(name, argument);
        if (w) extra_.emplace(name, w);
    } else {
        w = Load_Window(name, argument);
    }
    if (w) Present(w);
    return w;
}

QWidget* Qt_Window_Host::Load_Window(const std::string& name, int argument) {
    // A window loaded for this show (its back colour set first) and not yet
    // shown is the one that takes the work; one shown before is replaced.
    if (QWidget* open = Window(name); open && new_work_.count(name) &&
                                      open->property(Shown_Property).toBool() &&
                                      !open->property(Busy_Property).toBool())
        Unload_Window(name);
    QPointer<QWidget>& slot = shared_[name];
    if (!slot) slot = Make(name, argument);
    return slot.data();
}

QWidget* Qt_Window_Host::Raise_Window(const std::string& name) {
    QWidget* w = Window(name);
    if (!w) w = Load_Window(name);
    if (w) Present(w);
    return w;
}

QWidget* Qt_Window_Host::Window(const std::string& name) const {
    auto it = shared_.find(name);
    return it == shared_.end() ? nullptr : it->second.data();
}

std::vector<QWidget*> Qt_Window_Host::Windows(const std::string& name) const {
    std::vector<QWidget*> out;
    if (QWidget* w = Window(name)) out.push_back(w);
    auto [from, to] = extra_.equal_range(name);
    for (auto it = from; it != to; ++it)
        if (it->second) out.push_back(it->second.data());
    return out;
}

void Qt_Window_Host::Close_Instance(QWidget* w) {
    if (!w) return;
    // Windows are made with WA_DeleteOnClose; one that refuses to close is
    // discarded all the same.
    if (!w->close()) w->deleteLater();
}

void Qt_Window_Host::Unload_Window(const std::string& name) {
    auto it = shared_.find(name);
    if (it == shared_.end()) return;
    QPointer<QWidget> w = it->second;
    shared_.erase(it);
    Close_Instance(w);
}

void Qt_Window_Host::Unload_All_Windows(const std::vector<std::string>& order) {
    auto close_all_of = [this](const std::string& name) {
        for (QWidget* w : Windows(name))
            Close_Instance(w);
        shared_.erase(name);
        extra_.erase(name);
    };
    for (const auto& name : order) {
        try {
            close_all_of(name);
        } catch (...) {
        }
    }
    std::vector<std::string> rest;
    for (const auto& [name, w] : shared_)
        rest.push_back(name);
    for (const auto& [name, w] : extra_)
        rest.push_back(name);
    for (const auto& name : rest) {
        try {
            close_all_of(name);
        } catch (...) {
        }
    }
}

QWidget* Make_Placeholder_Window(const std::string& name) {
    auto* w = new QWidget;
    w->setObjectName(To_Q(name));
    w->setProperty("placeholder", true);
    w->setWindowTitle(To_Q(name));
    auto* layout = new QVBoxLayout(w);
    auto* text = new QLabel(To_Q("The window " + name + " is not built yet."), w);
    text->setObjectName("lblPlaceholder");
    layout->addWidget(text);
    w->resize(360, 120);
    return w;
}

QColor Colour_Of(Long bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void Set_Back_Colour(QWidget* window, Long bgr) {
    if (!window) return;
    QPalette p = window->palette();
    p.setColor(QPalette::Window, Colour_Of(bgr));
    window->setPalette(p);
    window->setAutoFillBackground(true);
    // The colour is the window's background only. A palette passes down to
    // every child, and a menu bar paints itself in the window colour: the
    // main window's menu turned pink after MLR and green after Aircotec.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        QPalette own = QApplication::palette(bar);
        own.setColor(QPalette::Window, own.color(QPalette::Window)); // held, not inherited
        bar->setPalette(own);
    }
}

} // namespace qv
