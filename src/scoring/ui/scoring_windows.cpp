#include "scoring_windows.h"

#include "adda_problem.h"
#include "task_draw.h"

namespace qv {

void Register_Scoring_Windows(Qt_Window_Host& host, const Scoring_Links& links) {
    host.Register_Window("Cylinder", [links](Window_Context& c, int) -> QWidget* {
        auto* window = new Cylinder(c, links);
        // Without a pilot-data folder the load step has said so and the
        // window does not open.
        if (!window->Loaded()) {
            delete window;
            return nullptr;
        }
        return window;
    });
    host.Takes_New_Work("Cylinder");
    host.Register_Window("Task_Draw", [](Window_Context& c, int) { return new Task_Draw(c); });
    host.Register_Window("AddaProblem", [](Window_Context& c, int) { return new AddaProblem(c); });
}

} // namespace qv
