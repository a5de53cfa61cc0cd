// The older Galileo window beside the Compeo and Competino windows: the
// same Brauniger sentences with a Delay setting for every pause, turnpoint
// uploads slow (the port opened for each sentence) or fast (kept open),
// the waypoint list without pilot search, and two track downloads: Score1
// ends at the flight's G record and files the IGC copies; Score2 reads to
// the end of the data.
#pragma once

#include "brauniger_window.h"
#include "instruments/brauniger/brauniger_upload.h"

namespace qv::brauniger {

class Galileo : public Brauniger_Window {
    Q_OBJECT
  public:
    Galileo(Window_Context& context, Port_Factory ports, QWidget* parent = nullptr);

    void Form_Load();

    Integer Pause_Count = 1;
    std::string Igc_File_Path;
    std::string Track_File_Path;

  private:
    void Galileo_Upload(Upload_Form form, bool fast);
    void Galileo_Save();
    // Score1 (stop_at_g) or Score2.
    void Download_Flight(bool score1);
    void Set_Pause();

    QLineEdit* delaytext_ = nullptr;
    QLineEdit* Buftext_ = nullptr;
};

} // namespace qv::brauniger
