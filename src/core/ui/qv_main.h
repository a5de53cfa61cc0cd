// QV_Main: the main window. Its message list lstTask is the program's
// running log, and every other window opens from its menu. The menu's
// entries are QActions named by their control names (the Garmin entries
// "mnuGarmin08(0)" to "mnuGarmin08(8)"); the submenus are named too (the
// RACE menu "mnuRACE"). Entries of windows that belong to later parts of
// the program open through the window host by the window's name.
#pragma once

#include "core_windows.h"
#include "qt_seams.h"
#include "window_host.h"

#include "core/startup.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QListWidget;
class QMenu;

namespace qv {

class QV_Main : public QMainWindow, public Main_Window_Link, public Startup_Window {
    Q_OBJECT
  public:
    // Builds the window and runs its load (the start-up). The window stays
    // hidden until shown.
    QV_Main(Window_Context& context, List_Widget_Message_List& list,
            const std::string& program_directory, const std::string& current_directory,
            QWidget* parent = nullptr);
    ~QV_Main() override;

    void Set_Caption(const std::string& caption) override;
    void Enable_Menu(const std::string& name, bool enabled, int index = -1) override;
    void Set_Menu_Caption(const std::string& name, const std::string& caption) override;
    void Point_Task_Chooser(const std::string& directory) override;
    void Show_Task_Load(const Task_Load_Result& result) override;

    // The menu entry (or submenu's entry) of that control name.
    QAction* Menu_Entry(const std::string& name, int index = -1) const;

  signals:
    // The main window has closed: the program ends.
    void Program_Ends();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Build_Menu();
    QMenu* Sub(QWidget* parent, const char* caption, const char* name);
    QAction* Entry(QWidget* menu, const char* caption, const char* name,
                   std::function<void()> handler);
    QAction* Shows(QWidget* menu, const char* caption, const char* name, const char* window,
                   Long colour = -1);
    void Show(const std::string& window, Long colour = -1, int argument = -1);
    void Set_Instrument_Colour(Long colour);
    void Tell(const std::string& text);

    void mnuGarmin08_Click(int index);
    void mnuPilotData_Click();
    void mnuInfo_Click();
    void mnuTaskModify_Click();
    void mnuTaskCreate_Click();
    void Load_Comp_Click();
    void mnuCSVIGC_Click();
    void mnuHTML_Click();
    void HelpDoc_Click();
    void mnuAbout_Click();

    Window_Context& context_;
    QListWidget* lstTask_;
    bool closing_ = false;
};

} // namespace qv
