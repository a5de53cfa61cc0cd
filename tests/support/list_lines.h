// The lines a window's list shows, as the operator reads them.
#pragma once

#include "core/ui/qt_seams.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace qv::test {

// Empty for a list that is not there; the caller's lookup says so. The
// lines a message list holds back until the event loop turns are put in
// first, as the operator would see them at once.
inline std::vector<std::string> List_Lines(const QListWidget* list) {
    Flush_Message_List(list);
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->count(); ++i)
        lines.push_back(From_Q(list->item(i)->text()));
    return lines;
}

} // namespace qv::test
