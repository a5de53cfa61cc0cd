#include "qt_seams.h"

#include "core/date_time.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace qv {

QWidget* Qt_Prompter::Asking_Window() const {
    // The window being worked in asked: the box lies over it, and the main
    // window is not brought in front of it.
    if (QWidget* active = QApplication::activeWindow()) return active;
    return parent_;
}

Answer Qt_Prompter::Message_Box(const std::string& text, Buttons buttons, const std::string& title) {
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::OK: b = QMessageBox::Ok; break;
    case Buttons::OK_Cancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::Yes_No: b = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::Yes_No_Cancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::Retry_Cancel: b = QMessageBox::Retry | QMessageBox::Cancel; break;
    case Buttons::Abort_Retry_Ignore: b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    QMessageBox box(buttons == Buttons::OK ? QMessageBox::Information : QMessageBox::Question,
                    To_Q(title), To_Q(text), b, Asking_Window());
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Cancel;
    }
}

std::optional<std::string> Qt_Prompter::Input_Box(const std::string& prompt, const std::string& title,
                                                  const std::string& default_text) {
    bool ok = false;
    QString t = QInputDialog::getText(Asking_Window(), To_Q(title), To_Q(prompt), QLineEdit::Normal,
                                      To_Q(default_text), &ok);
    if (!ok) return std::nullopt;
    return From_Q(t);
}

QString Qt_Filter(const std::string& filter) {
    const QStringList parts = To_Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].trimmed() + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    if (out.isEmpty()) out << "All files (*)";
    return out.join(";;");
}

std::optional<std::string> Qt_Prompter::Open_File(const std::string& title, const std::string& initial_dir,
                                                  const std::string& filter) {
    QString f = QFileDialog::getOpenFileName(Asking_Window(), To_Q(title), To_Q(initial_dir), Qt_Filter(filter));
    if (f.isEmpty()) return std::nullopt;
    return std::string(QFile::encodeName(f).constData());
}

std::optional<std::string> Qt_Prompter::Save_File(const std::string& title, const std::string& initial_dir,
                                                  const std::string& default_name,
                                                  const std::string& filter) {
    QString start = To_Q(initial_dir);
    if (!default_name.empty()) start += "/" + To_Q(default_name);
    QString f = QFileDialog::getSaveFileName(Asking_Window(), To_Q(title), start, Qt_Filter(filter));
    if (f.isEmpty()) return std::nullopt;
    return std::string(QFile::encodeName(f).constData());
}

std::optional<uint32_t> Qt_Prompter::Choose_Colour(uint32_t initial) {
    QColor c = QColorDialog::getColor(QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF),
                                      Asking_Window());
    if (!c.isValid()) return std::nullopt;
    return static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void List_Widget_Message_List::Bind(QListWidget* list) {
    list_ = list;
    if (!list_) return;
    list_->clear();
    for (const auto& l : Lines) list_->addItem(To_Q(l));
}

void List_Widget_Message_List::Add(const std::string& line) {
    Memory_Message_List::Add(line);
    if (list_) {
        list_->addItem(To_Q(line));
        list_->scrollToBottom();
    }
}

void List_Widget_Message_List::Clear() {
    Memory_Message_List::Clear();
    if (list_) list_->clear();
}

Date_Time System_Clock::Now() {
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    return Make_Date(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second());
}

int64_t System_Clock::Monotonic_Ms() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void System_Clock::Pause(double seconds) {
    const int64_t end = Monotonic_Ms() + static_cast<int64_t>(seconds * 1000.0);
    while (Monotonic_Ms() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Process_Launcher::Start(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const auto& a : arguments) args << QFile::decodeName(a.c_str());
    return QProcess::startDetached(QFile::decodeName(program.c_str()), args);
}

bool Process_Launcher::Open_Document(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

} // namespace qv
