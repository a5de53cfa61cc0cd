/*
 * Builds plain list windows that each run one file conversion and show its messages. The shared
 * base makes the list widget and binds the message list to it, while each subclass supplies its
 * names and the conversion function it calls. The constructors start no conversion, so whoever
 * creates a window must call Form_Load afterwards. What the conversion returns becomes the title
 * through Set_Caption.
 */
#include "export_windows.h"

#include "formats/export_converters.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qv {

Converter_Window::Converter_Window(Window_Context& context, const char* name, const char* caption,
                                   QWidget* parent, const char* list_name)
    : QWidget(parent), context_(context) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    TList_ = new QListWidget(this);
    TList_->setObjectName(list_name);
    layout->addWidget(TList_);
    // The list must be bound before Form_Load runs, because the conversions report their lines
    // through list_.
    list_.Bind(TList_);
    resize(600, 300);
}

void Converter_Window::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

// An empty caption leaves the title given to the constructor in place.
void Converter_Window::Set_Caption(const std::string& caption) {
    if (!caption.empty()) setWindowTitle(Message_To_Q(caption));
}

// The picker is held by reference, so it must outlive the window.
IGC2KML::IGC2KML(Window_Context& context, Track_Colour_Picker& colours, QWidget* parent)
    : Converter_Window(context, "IGC2KML", "IGC to Earth Google KML", parent), colours_(colours) {}

void IGC2KML::Form_Load() {
    Set_Caption(Convert_IGC_File_To_KML(context_.state, context_.services, colours_, list_));
}

CSV2KML::CSV2KML(Window_Context& context, Track_Colour_Picker& colours, QWidget* parent)
    : Converter_Window(context, "CSV2KML", "CSV to Earth Google KML", parent), colours_(colours) {}

void CSV2KML::Form_Load() {
    Set_Caption(Convert_Track_File_To_KML(context_.state, context_.services, colours_, list_));
}

IGC2GPX::IGC2GPX(Window_Context& context, QWidget* parent)
    : Converter_Window(context, "IGC2GPX", "IGC > GPX", parent) {}

void IGC2GPX::Form_Load() {
    Set_Caption(Convert_IGC_File_To_GPX(context_.state, context_.services, list_));
}

CSV2GPX::CSV2GPX(Window_Context& context, QWidget* parent)
    : Converter_Window(context, "CSV2GPX", "CSV > GPX", parent) {}

void CSV2GPX::Form_Load() {
    Set_Caption(Convert_Track_File_To_GPX(context_.state, context_.services, list_));
}

} // namespace qv
