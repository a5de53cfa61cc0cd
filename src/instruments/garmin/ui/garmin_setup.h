// The window GarminSetup ("GARMIN Setup"): how many Garmin receivers are
// connected, the port number of each, whether a receiver is switched off
// after a download and the input buffer size. Every edit takes effect in
// the program at once (the main window's Garmin entries follow the count);
// the save button writes [GARMIN] to qv.ini and the competition's copy.
#pragma once

#include "core/ui/window_host.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qv::garmin {

class GarminSetup : public QWidget {
    Q_OBJECT
  public:
    explicit GarminSetup(Window_Context& context, QWidget* parent = nullptr);
    void Form_Load();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void comcnt_Change();
    void comport_Change(int index);
    void Buftext_Change();
    void saveGarminIOSettings_Click();
    void Enable_Entry(int index, bool on);

    Window_Context& context_;
    QLineEdit *comcnt_ = nullptr, *Buftext_ = nullptr;
    std::array<QLineEdit*, 9> comport_{};
    QCheckBox* swogps_ = nullptr;
    QPushButton* saveGarminIOSettings_ = nullptr;
};

} // namespace qv::garmin
