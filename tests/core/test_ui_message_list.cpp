// A window's message list as the operator reads it: every line, in order,
// the newest in view, a long line reachable by scrolling, whichever of the
// list and its box goes first.
#include "core/ui/qt_seams.h"

#include "support/list_lines.h"
#include "support/qt_app.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

// The box as a window shows it.
struct Shown_Box {
    QListWidget box;
    Shown_Box() {
        box.setObjectName("List1");
        box.resize(240, 160);
        box.show();
        QApplication::processEvents();
    }
    // What the box itself holds, read without flushing anything.
    std::vector<std::string> Held() const {
        std::vector<std::string> lines;
        for (int i = 0; i < box.count(); ++i)
            lines.push_back(From_Q(box.item(i)->text()));
        return lines;
    }
    bool Last_In_View() const {
        if (box.count() == 0) return false;
        const QRect r = box.visualItemRect(box.item(box.count() - 1));
        return box.viewport()->rect().contains(r.center());
    }
};

std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i < to; ++i)
        lines.push_back(" SPEED is 108.0 line " + std::to_string(i));
    return lines;
}

// Lines written over several turns of the event loop are all there, in
// order, after each turn, and the newest is in view.
TEST(Message_List, EveryTurnShowsEveryLineSoFarWithTheNewestInView) {
    Shown_Box s;
    List_Widget_Message_List list;
    list.Bind(&s.box);
    std::vector<std::string> written;
    for (int turn = 0; turn < 4; ++turn) {
        for (const std::string& line : Numbered(turn * 1200, (turn + 1) * 1200)) {
            list.Add(line);
            written.push_back(line);
        }
        QApplication::processEvents();
        ASSERT_EQ(s.Held(), written) << "turn " << turn;
        EXPECT_TRUE(s.Last_In_View()) << "turn " << turn;
    }
    EXPECT_EQ(list.Lines, written);

    // Cleared, it starts again from its first line.
    list.Clear();
    list.Add("first");
    EXPECT_EQ(test::List_Lines(&s.box), std::vector<std::string>{"first"});
}

// All items take the size of one; a line longer than the others, or broken
// over three lines of text (neither the first nor the last), can still be
// read whole.
TEST(Message_List, TheLongestAndTheTallestLineCanBeReadWhole) {
    Shown_Box s;
    List_Widget_Message_List list;
    list.Bind(&s.box);
    const std::string long_line = " radial distance travelled between trackpoints " +
                                  std::string(120, '9');
    list.Add("short");
    list.Add(long_line);
    list.Add(" No PILOTDATA Directory found\r\n Use Menu SETUP/TASK/LOAD\r\n Do NOT select it");
    list.Add("short again");
    QApplication::processEvents();
    QScrollBar* across = s.box.horizontalScrollBar();
    const int needed = s.box.fontMetrics().horizontalAdvance(To_Q(long_line));
    EXPECT_GE(across->maximum() + s.box.viewport()->width(), needed);
    EXPECT_GE(s.box.visualItemRect(s.box.item(2)).height(), 3 * s.box.fontMetrics().height());
}

// Lines written before the box is there are shown when it is bound, and
// either of the list and the box may go first (a window's members go before
// its child widgets; the main window's list outlives the main window).
TEST(Message_List, TheBoxShowsEarlierLinesAndEitherMayGoFirst) {
    List_Widget_Message_List list;
    list.Add("before the box");
    {
        Shown_Box s;
        list.Bind(&s.box);
        list.Add("with the box");
        EXPECT_EQ(test::List_Lines(&s.box),
                  (std::vector<std::string>{"before the box", "with the box"}));
    }
    list.Add("after the box");
    QApplication::processEvents();
    EXPECT_EQ(list.Lines.size(), 3u);

    Shown_Box s;
    auto first = std::make_unique<List_Widget_Message_List>();
    first->Bind(&s.box);
    first->Add("kept");
    first->Flush();
    first.reset();
    // The box goes on as a plain list box.
    s.box.addItem("added by hand");
    QApplication::processEvents();
    EXPECT_EQ(s.Held(), (std::vector<std::string>{"kept", "added by hand"}));
    EXPECT_GT(s.box.sizeHintForRow(1), 0);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
