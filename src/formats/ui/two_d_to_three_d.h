// TwoD2ThreeD, "Combine a Vario Baro with a 2D GPS Track": on loading it
// asks for a 2D track file and a barograph file and lists both (AltiList,
// List2DGPS); a click on a line of each picks the moments that belong
// together, and Merge writes the 3D track file beside the track, with its
// progress in MergeList.
#pragma once

#include "export_windows.h"
#include "formats/altimeter_merge.h"

class QLabel;
class QPushButton;
class QListWidgetItem;

namespace qv {

class TwoD2ThreeD : public Converter_Window {
    Q_OBJECT
  public:
    explicit TwoD2ThreeD(Window_Context& context, QWidget* parent = nullptr);
    void Form_Load() override;

  private:
    void AltiList_Click(QListWidgetItem* item);
    void List2DGPS_Click(QListWidgetItem* item);
    void Merge_Click();

    QListWidget* AltiList_ = nullptr;
    QListWidget* List2DGPS_ = nullptr;
    QPushButton* Merge_ = nullptr;
    QLabel* Label1_ = nullptr;
    List_Widget_Message_List alti_list_;
    List_Widget_Message_List gps_list_;

    std::string Track_File_Path;
    std::string Merged_File_Path;
    Barograph baro_;
    Long Alti_Reference_Time = 0;
    Long GPS_Reference_Time = 0;
    Long Time_Offset = 0;
    bool track_clicked_ = false;
};

} // namespace qv
