// Shows the program's windows by their given names. Each window (or a
// menu operation without a window of its own) registers a factory under
// its name; a name nobody has registered yet opens a plain placeholder
// window that names it, so every menu entry works before its subsystem is
// built. A subsystem's window library offers one function that registers
// all its windows (Register_Core_Windows for the core), and main() calls
// each of them once.
//
// Windows follow one rule: one shared instance each, created when first
// shown and kept while hidden; showing it again brings it to the front; a
// closed window is discarded and made afresh next time. A window whose
// load step is its work (a converter, which asks for its file as it
// loads; the scoring windows, which list the pilot files, select the filed
// pilot and score him) is marked Takes_New_Work: asked to show or
// load again once it has been shown, it is made afresh, so it takes the
// new work whether or not it was open; but not while it is in the middle
// of a run of its own (Busy_Property set: a batch, a scan asking a
// question), whose pilot must not change under it: it is brought to the
// front as it stands, and the new pilot's file waits in its list. Raise_Window
// shows such a window as it stands, for a caller that acts on its present work. A window
// registered as New_Per_Argument (GARMIN) gets a new instance for every
// show with an argument of 0 or more (one per Garmin port click), while a
// show without an argument (-1) uses its one shared instance.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qv {

// Set (true) on a window while it runs work of its own that new work must
// not replace; see Takes_New_Work.
inline constexpr const char* Busy_Property = "qvBusy";

class Qt_Window_Host;

// What the task information window Task_Info shows. The host keeps it, so
// the loaded task's listing outlives the window and every task load (the
// chooser's, the start-up's, the web-page builder's) can show it.
struct Task_Listing {
    std::string Caption = "TASK Info";
    std::vector<std::string> Lines;
};

// What a window needs when it is made.
struct Window_Context {
    Program_State& state;
    Services& services;
    Qt_Window_Host& host;
    Task_Listing& task_listing;
};

enum class Instances { Shared, New_Per_Argument };

// Makes the window; argument is Show_Window's (-1 for none). A factory for
// an operation that has no window runs it and returns nullptr. A factory
// may throw to say the window could not be opened.
using Window_Factory = std::function<QWidget*(Window_Context& context, int argument)>;

class Qt_Window_Host : public Window_Host {
  public:
    Qt_Window_Host(Program_State& state, Services& services);
    ~Qt_Window_Host() override;

    // A later registration of the same name replaces the earlier one.
    void Register_Window(const std::string& name, Window_Factory factory,
                         Instances instances = Instances::Shared);
    // The named window's load step is its work (see above); kept over a
    // later registration of the name.
    void Takes_New_Work(const std::string& name) { new_work_.insert(name); }
    bool Is_Registered(const std::string& name) const;

    void Show_Window(const std::string& name, int argument = -1) override;
    void Set_Back_Colour(const std::string& name, Long colour) override;
    // The same, giving back the window shown (nullptr for an operation).
    QWidget* Open_Window(const std::string& name, int argument = -1);
    // Makes the shared instance without showing it (a window loaded hidden).
    QWidget* Load_Window(const std::string& name, int argument = -1);
    // Shows the open shared instance as it stands (its work kept), or
    // opens the window when none is open.
    QWidget* Raise_Window(const std::string& name);

    // The open shared instance, or nullptr.
    QWidget* Window(const std::string& name) const;
    // Every open instance of the name (several for GARMIN).
    std::vector<QWidget*> Windows(const std::string& name) const;
    // Closes and discards the shared instance (not the per-argument ones).
    void Unload_Window(const std::string& name) override;
    // Closes the named windows in this order (every instance of each), then
    // every other window this host opened. Never throws.
    void Unload_All_Windows(const std::vector<std::string>& order);

    // The main window, which other windows read and change.
    void Set_Main_Window(QWidget* main) { main_ = main; }
    QWidget* Main_Window() const { return main_; }

    Window_Context& Context() { return context_; }

  private:
    struct Entry {
        Window_Factory factory;
        Instances instances = Instances::Shared;
    };
    QWidget* Make(const std::string& name, int argument);
    void Present(QWidget* w);
    void Close_Instance(QWidget* w);

    Task_Listing task_listing_;
    Window_Context context_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, QPointer<QWidget>> shared_;
    std::multimap<std::string, QPointer<QWidget>> extra_;
    std::set<std::string> new_work_;
    QPointer<QWidget> main_;
};

// The window shown for a name that has no window yet.
QWidget* Make_Placeholder_Window(const std::string& name);

// A colour of the settings and records (0x00BBGGRR) for Qt.
QColor Colour_Of(Long bgr);
// Gives a window a back colour.
void Set_Back_Colour(QWidget* window, Long bgr);

} // namespace qv
