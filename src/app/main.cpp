// QV starts with its splash window; the splash's button makes and shows the
// main window, whose load reads the settings and opens the competition.
#include "core/program_state.h"
#include "core/settings.h"
#include "core/ui/core_windows.h"
#include "core/ui/qt_seams.h"
#include "core/ui/qv_main.h"
#include "core/ui/splash.h"
#include "core/ui/window_host.h"
#include "display/ui/display_windows.h"
#include "scoring/ui/scoring_windows.h"
#include "setup/ui/setup_windows.h"

#include <QApplication>
#include <QFile>

#include <filesystem>
#include <memory>
#include <system_error>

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
    qv::Register_Scoring_Windows(host);
    qv::Register_Setup_Windows(host, qv::Setup_Links{});
    qv::Register_Display_Windows(host);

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
    const int result = app.exec();
    host.Unload_All_Windows({});
    return result;
}
