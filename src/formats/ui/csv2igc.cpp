/*
 * A window around the CSV to IGC conversions: its methods pass the shared program state, services
 * and its single writer_ to free functions of the same names, and Download_Fan_Out reaches it from
 * a finished track path.
 */
#include "csv2igc.h"

#include "formats/igc_converters.h"
#include "formats/igc_export.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qv {

CSV2IGC::CSV2IGC(Window_Context& context, Track_Colour_Picker& colours, QWidget* parent)
    : QWidget(parent), context_(context), writer_(context.state, *context.services.clock),
      colours_(colours) {
    setObjectName("CSV2IGC");
    setWindowTitle("CSV to IGC Conversion");
    auto* layout = new QVBoxLayout(this);
    TList_ = new QListWidget(this);
    TList_->setObjectName("TList");
    layout->addWidget(TList_);
    list_.Bind(TList_);
    resize(600, 300);
}

void CSV2IGC::Convert_a_file() {
    const std::string caption =
        qv::Convert_a_file(writer_, context_.state, context_.services, list_);
    // An empty caption leaves the present title standing.
    if (!caption.empty()) setWindowTitle(Message_To_Q(caption));
}

void CSV2IGC::CSVtoTaskxxIGC(const std::string& track_path) {
    // qv:: selects the free function; the member of the same name would otherwise hide it.
    qv::CSVtoTaskxxIGC(context_.state, context_.services, writer_, colours_, track_path);
}

void CSV2IGC::CSVtoWEBTaskxxIGC(const std::string& track_path, const std::string& web_folder) {
    qv::CSVtoWEBTaskxxIGC(context_.state, context_.services, writer_, colours_, track_path,
                          web_folder);
}

void CSV2IGC::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void Download_Fan_Out(Window_Context& context, const std::string& track_path) {
    QWidget* window = context.host.Window("CSV2IGC");
    if (!window) window = context.host.Load_Window("CSV2IGC");
    // Reuses an open window and loads one only when there is none. qobject_cast gives null for a
    // null pointer or another window type, and then no conversion runs.
    if (auto* csv2igc = qobject_cast<CSV2IGC*>(window)) csv2igc->CSVtoTaskxxIGC(track_path);
}

} // namespace qv
