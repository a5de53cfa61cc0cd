// The lines a window's list shows, as the operator reads them.
#pragma once

#include "core/ui/qt_seams.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace qv::test {

// A text a window shows, in UTF-8: a path in it reads back as the file
// system spells it, a Latin-1 letter of a file's text as its UTF-8 form
// (compare such a line with Shown(expected)).
inline std::string Shown_Text(const QString& text) {
    return text.toStdString();
}
inline std::string Shown(const std::string& message) {
    return Message_To_Q(message).toStdString();
}

// Empty for a list that is not there; the caller's lookup says so. The
// lines a message list holds back until the event loop turns are put in
// first, as the operator would see them at once.
inline std::vector<std::string> List_Lines(const QListWidget* list) {
    Flush_Message_List(list);
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->count(); ++i)
        lines.push_back(Shown_Text(list->item(i)->text()));
    return lines;
}

} // namespace qv::test
