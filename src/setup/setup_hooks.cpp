/*
 * Points the pilot-data folder at PILOTDATA below the task's own folder.
 */
#include "setup_hooks.h"

#include "core/paths.h"

namespace qv {

void Pending_Setup_Hooks::Start_Ozi_Pin_File(Program_State& state, Services&) {
    state.Pilotdata_Directory = Resolve(state.Task_Directory, "PILOTDATA");
}

} // namespace qv
