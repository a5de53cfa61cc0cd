// The core's own windows with the window host, and what a task load shows.
#pragma once

#include "window_host.h"

#include "core/task_loader.h"

#include <string>
#include <vector>

namespace qv {

// Registers Select_Task_Dir, Task_Info and About.
void Register_Core_Windows(Qt_Window_Host& host);

// After a task load (which has set the main window's caption and menu
// itself): the Task_Info caption, and on success its listing, shown.
void Show_Task_Load(Window_Context& context, const Task_Load_Result& result);

} // namespace qv
