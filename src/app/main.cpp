// QV starts with its splash window; the splash's button makes and shows the
// main window, whose load reads the settings and opens the competition.
#include "program_windows.h"

#include "core/program_state.h"
#include "core/settings.h"
#include "core/ui/core_windows.h"
#include "core/ui/qt_seams.h"
#include "core/ui/qv_main.h"
#include "core/ui/splash.h"
#include "core/ui/window_host.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// For tests of the whole program only, never set by a user: with
// QV_QUIT_AFTER_START in the environment the program presses the splash's
// button itself, writes what the main window then shows to standard output
// and ends. The report comes from a timer set before the press, so a
// message box that the start-up leaves open is reported too, not waited on.
void Report_Start() {
    auto say = [](const char* head, const QString& text) {
        std::printf("%s: %s\n", head, text.toLocal8Bit().constData());
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main_window = qobject_cast<qv::QV_Main*>(w);
        if (!main_window) continue;
        say("caption", main_window->windowTitle());
        if (QAction* entry = main_window->Menu_Entry("mnuPilotData"))
            say("mnuPilotData", entry->isEnabled() ? "enabled" : "disabled");
        if (auto* list = main_window->findChild<QListWidget*>("lstTask")) {
            qv::Flush_Message_List(list);
            for (int i = 0; i < list->count(); ++i)
                say("lstTask", list->item(i)->text());
        }
    }
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        say("message box", box->text());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(qv::Program_Title);
    app.setWindowIcon(qv::Program_Icon());
    // The program ends when the splash closes without a main window, or when
    // the main window closes; nothing else ends it.
    app.setQuitOnLastWindowClosed(false);

    const std::string program_directory = qv::Choose_Program_Directory(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    std::error_code ec;
    const std::string current_directory = std::filesystem::current_path(ec).string();

    qv::Program_State state;
    qv::Qt_Prompter prompter;
    qv::List_Widget_Message_List lstTask;
    qv::System_Clock clock;
    qv::Process_Launcher launcher;
    qv::Services services{&prompter, &lstTask, &clock, &launcher, nullptr, nullptr};
    qv::Qt_Window_Host host(state, services);
    services.host = &host;
    // Every window library registers its windows with the host here.
    qv::Register_Core_Windows(host);
    qv::Program_Windows windows(state, services, host);

    std::unique_ptr<qv::QV_Main> main_window;
    qv::Splash splash([&] {
        main_window = std::make_unique<qv::QV_Main>(host.Context(), lstTask, program_directory,
                                                    current_directory);
        prompter.Set_Parent(main_window.get());
        QObject::connect(main_window.get(), &qv::QV_Main::Program_Ends, &app,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        main_window->show();
    });
    QObject::connect(&splash, &qv::Splash::Program_Ends, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    splash.show();
    if (std::getenv("QV_QUIT_AFTER_START")) {
        QTimer::singleShot(0, &splash, [&splash] {
            QTimer::singleShot(0, &Report_Start);
            if (auto* here = splash.findChild<QPushButton*>("Here")) here->click();
        });
    }
    const int result = app.exec();
    host.Unload_All_Windows({});
    return result;
}
