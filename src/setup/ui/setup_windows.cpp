#include "setup_windows.h"

#include "core/ui/core_windows.h"
#include "settings_windows.h"
#include "task_create.h"

#include <memory>

namespace qv {

namespace {

// The task editor's save starts the OziExplorer pin file and writes the
// task's KML files through the operations the file-format windows
// register, and RACE's task file when the RACE files are given. A task it
// loads is shown in Task_Info like any other.
class Program_Setup_Hooks : public Pending_Setup_Hooks {
  public:
    Program_Setup_Hooks(Window_Context& context, Race_Competition_Files* race_files)
        : context_(context), race_files_(race_files) {}
    void Start_Ozi_Pin_File(Program_State&, Services&) override {
        context_.host.Show_Window("Start_Ozi_Pin_File");
    }
    void Create_Task_XML(Program_State&, Services&) override {
        if (race_files_) race_files_->Create_Task_XML();
    }
    void Show_Task_Load(const Task_Load_Result& result) override {
        qv::Show_Task_Load(context_, result);
    }
    void Export_Task_KML(Program_State&, Services&) override {
        context_.host.Show_Window("Export_Task_KML");
    }
    void Export_Task2_KML(Program_State&, Services&) override {
        context_.host.Show_Window("Export_Task2_KML");
    }

  private:
    Window_Context& context_;
    Race_Competition_Files* race_files_;
};

} // namespace

void Register_Setup_Windows(Qt_Window_Host& host, Setup_Links links) {
    auto hooks = std::make_shared<Program_Setup_Hooks>(host.Context(), links.race_files);
    host.Register_Window("Task_Create", [hooks](Window_Context& c, int) {
        return new Task_Create(c.state, c.services, *hooks);
    });
    Register_Settings_Windows(host, links);
}

} // namespace qv
