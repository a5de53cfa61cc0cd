// The batch runs of the scoring window: with "Redo All" ticked a scoring
// button scores every track file listed, from the top, instead of the
// selected one. With "Auto Score" ticked each result stays on screen for the
// pause time and is accepted without a question; otherwise the operator is
// asked for each (Yes accepts, No goes on, Cancel ends the run).
//
// The run is the loop and its questions; the scoring window does what it
// does for one file (selecting it, scoring it, showing the result) through
// Batch_Window. A file that could not be scored (no pilot number given, a
// track that cannot be read) is not accepted: the score on screen would be
// the previous pilot's. An Accept that could not write ends the run with
// that pilot on screen, so the operator can accept him again.
#pragma once

#include "accept.h"
#include "core/program_state.h"
#include "core/seams.h"
#include "result_hooks.h"

#include <string>

namespace qv {

// The scoring method whose button started the run.
enum class Batch_Method {
    Goal,        // "Score Goal based Task" (method 3): Redo_All_Goal
    Open,        // the open button (task types "O", "A", "F", "H"): Redo_All_Open
    Fixed_Order, // "Score Track  older code" (method 1): Redo_All_Fixed_Order
    Any_Order,   // "Score Track old code" (method 2): Redo_All_Any_Order
};

// The scoring window as a batch run drives it.
class Batch_Window : public Score_Window {
  public:
    // The number of track files listed, counted once when the run starts.
    virtual int File_Count() = 0;
    // The name of listed file i.
    virtual std::string File_Name(int index) = 0;
    // Selects file i and handles it as a click on it: the pilot number from
    // the name (or asked), the pilot's name, the caption.
    virtual void Select_File(int index) = 0;
    // Scores the selected file as the method does for one track and shows
    // the result. False when nothing was scored (no pilot number, a track
    // that could not be read).
    virtual bool Score_Selected(Batch_Method method) = 0;
    // Repaints the task map and the window and gives the window the focus,
    // so that the result is seen during the pause.
    virtual void Show_Result() = 0;
};

enum class Batch_End {
    Finished,      // every file listed was handled
    Cancelled,     // Cancel at " Accept the Score?"
    Stopped,       // No at " Carry on using the Auto Mode ?"
    Accept_Failed, // an Accept could not write; that pilot stays on screen
};

// What a run works with: the state, the seams, the window, what Accept
// reaches (links.window is the batch window when left null) and the
// window's Accept progress, so that an Accept the run could not finish is
// finished by the Accept button.
struct Batch_Run {
    Program_State& state;
    Services& services;
    Batch_Window& window;
    Accept_Links links;
    Accept_Progress& progress;
};

// One run over the files listed.
Batch_End Run_Batch(Batch_Method method, Batch_Run run);

// The four runs by their buttons.
inline Batch_End Redo_All_Goal(Batch_Run run) {
    return Run_Batch(Batch_Method::Goal, run);
}
inline Batch_End Redo_All_Open(Batch_Run run) {
    return Run_Batch(Batch_Method::Open, run);
}
inline Batch_End Redo_All_Fixed_Order(Batch_Run run) {
    return Run_Batch(Batch_Method::Fixed_Order, run);
}
inline Batch_End Redo_All_Any_Order(Batch_Run run) {
    return Run_Batch(Batch_Method::Any_Order, run);
}

// Waits Pause_Time seconds (through the clock).
void Pause_Score_Display(const Program_State& state, Services& services);

} // namespace qv
