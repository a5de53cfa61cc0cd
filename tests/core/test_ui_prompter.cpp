// The operator's side as the program shows it: a message box belongs to the
// window that asked, not to the main window.
#include "core/ui/qt_seams.h"

#include "support/qt_app.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Qt_Prompter, AMessageBoxLiesOverTheWindowBeingWorkedIn) {
    QWidget main_window;
    main_window.setObjectName("QV_Main");
    main_window.show();
    QWidget settings;
    settings.setObjectName("TaskSetup");
    settings.show();
    settings.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &settings);

    Qt_Prompter prompter(&main_window);
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        box->done(QMessageBox::Yes);
    });
    EXPECT_EQ(prompter.Message_Box(" Overwrite ?", Buttons::Yes_No, "TASK.ini"), Answer::Yes);
    EXPECT_EQ(owner, &settings);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
