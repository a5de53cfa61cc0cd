// AddAltitude: rewrites the competition's turnpoint file with each
// turnpoint's altitude in its id, as it loads (after the operator agrees),
// listing the new ids in List1; closed with its close box or a
// double-click.
#pragma once

#include "export_windows.h"

class QLabel;

namespace qv {

class AddAltitude : public Converter_Window {
    Q_OBJECT
  public:
    explicit AddAltitude(Window_Context& context, QWidget* parent = nullptr);
    void Form_Load() override;

  private:
    QLabel* Label2_ = nullptr;
};

} // namespace qv
