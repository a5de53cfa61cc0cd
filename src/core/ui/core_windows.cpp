#include "core_windows.h"

#include "about.h"
#include "select_task_dir.h"
#include "task_info.h"

namespace qv {

void Register_Core_Windows(Qt_Window_Host& host) {
    host.Register_Window("Select_Task_Dir",
                         [](Window_Context& c, int) { return new Select_Task_Dir(c); });
    host.Register_Window("Task_Info", [](Window_Context& c, int) { return new Task_Info(c); });
    host.Register_Window("About", [](Window_Context& c, int) {
        // Owned by the main window: the box stays above it and has no
        // task-bar entry of its own.
        QWidget* main = c.host.Main_Window();
        auto* about = new About(c, main);
        if (main) about->Set_Icon(main->windowIcon());
        return about;
    });
}

void Show_Task_Load(Window_Context& context, const Task_Load_Result& result) {
    context.task_listing.Caption = result.Info_Caption;
    if (result.Loaded) {
        context.task_listing.Lines = result.Info_Lines;
        context.host.Show_Window("Task_Info");
    }
    if (auto* info = qobject_cast<Task_Info*>(context.host.Window("Task_Info"))) info->Refresh();
}

} // namespace qv
