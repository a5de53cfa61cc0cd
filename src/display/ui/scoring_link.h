// What the zoom views reach of the scoring window: its analysis list
// (analist), where the speed and ceiling checks of a drawing write their
// warnings while the window is open, and the window itself for the score
// up to the cursor.
#pragma once

#include "core/seams.h"
#include "core/ui/window_host.h"

namespace qv {

class Cylinder;

class Scoring_Analysis_List : public Message_List {
  public:
    explicit Scoring_Analysis_List(Qt_Window_Host& host) : host_(host) {}
    void Add(const std::string& line) override;
    void Clear() override;

  private:
    Qt_Window_Host& host_;
};

// The scoring window, opened when it is not; null when it cannot open.
Cylinder* Open_Scoring_Window(Qt_Window_Host& host);
// Switches off its "Score Goal based Task" and "Accept this Score ?".
void Disable_Scoring_Buttons(Cylinder& window);

} // namespace qv
