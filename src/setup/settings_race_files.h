// The RACE files of the competition's definition: the two competition files
// that the competition settings window writes on every save, and the task
// file that the task editor's Save the Task Coordinates writes. They belong
// to the RACE interface, which implements this; a window given none passes
// the step over.
#pragma once

namespace qv {

class Race_Competition_Files {
  public:
    virtual ~Race_Competition_Files() = default;
    // <Comp_ID>.XML in the competition directory, with its own "created" box.
    virtual void Create_Comp_XML() = 0;
    // <Comp_ID>_Turnpoints.xml in the competition directory.
    virtual void Create_Turnpoints_XML() = 0;
    // TASK.XML in the task directory, from its task.csv (needs Task_Loaded).
    virtual void Create_Task_XML() = 0;
};

} // namespace qv
