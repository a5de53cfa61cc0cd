// The RACE competition files that the competition settings window writes on
// every save. They belong to the RACE interface, which implements this;
// until then the window is given none and the step is passed over.
#pragma once

namespace qv {

class Race_Competition_Files {
  public:
    virtual ~Race_Competition_Files() = default;
    // <Comp_ID>.XML in the competition directory, with its own "created" box.
    virtual void Create_Comp_XML() = 0;
    // <Comp_ID>_Turnpoints.xml in the competition directory.
    virtual void Create_Turnpoints_XML() = 0;
};

} // namespace qv
