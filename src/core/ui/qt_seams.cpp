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
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace qv {

std::optional<std::string> Latin1_From_Q(const QString& s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()));
    for (const QChar c : s) {
        if (c.unicode() > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(c.unicode()));
    }
    return out;
}

QString Letters_Outside_Latin1(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A letter beyond the first 65536 is a pair of units: keep it whole.
        const qsizetype n = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QString letter = s.mid(i, n);
        if (s[i].unicode() > 0xFF && !out.contains(letter)) out += letter;
        i += n - 1;
    }
    return out;
}

std::string Outside_Latin1_Message(const QString& s) {
    // The letters go into the message as UTF-8, which the message shows.
    return " The files keep Latin-1 letters only: " + Letters_Outside_Latin1(s).toStdString() +
           " can not be written. Please type it without them.";
}

std::optional<std::string> Text_For_File(const QString& typed, Prompter& prompter,
                                         const std::string& title) {
    if (auto text = Latin1_From_Q(typed)) return text;
    prompter.Message_Box(Outside_Latin1_Message(typed), Buttons::OK, title);
    return std::nullopt;
}

QString Path_To_Q(const std::string& path) {
    return QFile::decodeName(
        QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
}

std::string Q_To_Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes at i,
// 0 when there is none.
size_t Utf8_Sequence(const std::string& s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c == 0xE0)
        n = 3, low = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC)
        n = 3;
    else if (c == 0xED)
        n = 3, high = 0x9F; // no surrogates
    else if (c >= 0xEE && c <= 0xEF)
        n = 3;
    else if (c == 0xF0)
        n = 4, low = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        n = 4;
    else if (c == 0xF4)
        n = 4, high = 0x8F;
    else
        return 0;
    if (i + n > s.size()) return 0;
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

} // namespace

QString Message_To_Q(const std::string& message) {
    size_t i = 0;
    while (i < message.size() && static_cast<unsigned char>(message[i]) < 0x80)
        ++i;
    if (i == message.size()) return To_Q(message);
#ifdef Q_OS_WIN
    // The file system's code page is the texts' too.
    return QString::fromLocal8Bit(message.data(), static_cast<qsizetype>(message.size()));
#else
    // The paths are UTF-8 and the files' texts Latin-1. A Latin-1 text
    // seldom forms a UTF-8 sequence (a capital letter with an accent
    // followed by a control character or a sign), so a well-formed sequence
    // is a path's letter and every other byte a Latin-1 one.
    QString out = To_Q(message.substr(0, i));
    while (i < message.size()) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        const size_t n = c < 0x80 ? 0 : Utf8_Sequence(message, i);
        if (n > 0) {
            out += QString::fromUtf8(message.data() + i, static_cast<qsizetype>(n));
            i += n;
        } else {
            out += QChar(c);
            ++i;
        }
    }
    return out;
#endif
}

void Mark_Path_Box(QWidget* box) {
    box->setProperty("qv_path_box", true);
}

bool Is_Path_Box(const QWidget* box) {
    return box && box->property("qv_path_box").toBool();
}

QString Box_To_Q(const QWidget* box, const std::string& value) {
    return Is_Path_Box(box) ? Path_To_Q(value) : To_Q(value);
}

std::string Box_From_Q(const QWidget* box, const QString& text) {
    return Is_Path_Box(box) ? Q_To_Path(text) : From_Q(text);
}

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
                    Message_To_Q(title), Message_To_Q(text), b, Asking_Window());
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
    // The answers are pilot names and numbers that go into the files: a
    // letter they cannot hold is said, and the operator types again.
    QString t = To_Q(default_text);
    for (;;) {
        bool ok = false;
        t = QInputDialog::getText(Asking_Window(), Message_To_Q(title), Message_To_Q(prompt),
                                  QLineEdit::Normal, t, &ok);
        if (!ok) return std::nullopt;
        if (auto text = Text_For_File(t, *this, title)) return text;
    }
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
    QString f = QFileDialog::getOpenFileName(Asking_Window(), Message_To_Q(title),
                                             Path_To_Q(initial_dir), Qt_Filter(filter));
    if (f.isEmpty()) return std::nullopt;
    return Q_To_Path(f);
}

std::optional<std::string> Qt_Prompter::Save_File(const std::string& title, const std::string& initial_dir,
                                                  const std::string& default_name,
                                                  const std::string& filter) {
    QString start = Path_To_Q(initial_dir);
    if (!default_name.empty()) start += "/" + Path_To_Q(default_name);
    QString f = QFileDialog::getSaveFileName(Asking_Window(), Message_To_Q(title), start,
                                             Qt_Filter(filter));
    if (f.isEmpty()) return std::nullopt;
    return Q_To_Path(f);
}

std::optional<uint32_t> Qt_Prompter::Choose_Colour(uint32_t initial) {
    QColor c = QColorDialog::getColor(QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF),
                                      Asking_Window());
    if (!c.isValid()) return std::nullopt;
    return static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// What a message list keeps with its box: the pending flush, how soon it
// comes, and the size of the box's items. The box lays out its items as all
// the size of one (a box of varying sizes measures every line at each
// layout); that one is as wide as the longest line and as tall as the line
// broken over most lines, so that every line can be read whole.
class List_Widget_Message_List::Batch : public QObject {
  public:
    Batch(List_Widget_Message_List& owner, QListWidget& box)
        : QObject(&box), owner_(owner), box_(box) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { owner_.Flush(); });
        previous_delegate_ = box.itemDelegate();
        delegate_ = new Widest_Line_Delegate(*this);
        box.setItemDelegate(delegate_);
        box.setUniformItemSizes(true);
    }
    // Gives the box its own delegate back, while the box still stands (a
    // batch that goes with its box touches nothing).
    void Release() {
        if (box_.itemDelegate() == delegate_) box_.setItemDelegate(previous_delegate_);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    List_Widget_Message_List& Owner() { return owner_; }
    void Schedule() {
        if (!timer_.isActive()) timer_.start(delay_ms_);
    }
    void Stop() { timer_.stop(); }
    // A box of a few hundred thousand lines takes some milliseconds to lay
    // out, and lines handed over one at a time (a download) would have it
    // laid out for each: past Quick_Rows the batches come at most every
    // rows / Rows_Per_Ms milliseconds, so that laying out never takes more
    // than about a tenth of the window's time.
    void Shown(size_t rows) {
        delay_ms_ =
            rows < Quick_Rows ? 0 : static_cast<int>(std::min<size_t>(rows / Rows_Per_Ms, 250));
    }
    void Note_Line(size_t row, const std::string& line) {
        if (widest_row_ < 0 || line.size() > widest_length_) {
            widest_length_ = line.size();
            widest_row_ = static_cast<int>(row);
        }
        const auto breaks = static_cast<size_t>(std::count(line.begin(), line.end(), '\n'));
        if (breaks > tallest_breaks_) {
            tallest_breaks_ = breaks;
            tallest_row_ = static_cast<int>(row);
        }
    }
    void Forget_Lines() {
        widest_row_ = tallest_row_ = -1;
        widest_length_ = tallest_breaks_ = 0;
        delay_ms_ = 0;
    }

  private:
    class Widest_Line_Delegate : public QStyledItemDelegate {
      public:
        explicit Widest_Line_Delegate(Batch& batch) : QStyledItemDelegate(&batch), batch_(batch) {}
        QSize sizeHint(const QStyleOptionViewItem& option,
                       const QModelIndex& index) const override {
            QSize size = QStyledItemDelegate::sizeHint(option, index);
            for (const int row : {batch_.widest_row_, batch_.tallest_row_}) {
                const QModelIndex other = index.sibling(row, 0);
                if (row >= 0 && row != index.row() && other.isValid())
                    size = size.expandedTo(QStyledItemDelegate::sizeHint(option, other));
            }
            return size;
        }

      private:
        Batch& batch_;
    };

    List_Widget_Message_List& owner_;
    QListWidget& box_;
    QTimer timer_;
    static constexpr size_t Quick_Rows = 5000;
    static constexpr size_t Rows_Per_Ms = 2000;
    int delay_ms_ = 0;
    int widest_row_ = -1; // the longest line, by characters
    size_t widest_length_ = 0;
    int tallest_row_ = -1; // the line broken over most lines of text
    size_t tallest_breaks_ = 0;
    Widest_Line_Delegate* delegate_ = nullptr;
    QPointer<QAbstractItemDelegate> previous_delegate_;
};

List_Widget_Message_List::~List_Widget_Message_List() {
    Unbind();
}

void List_Widget_Message_List::Unbind() {
    if (batch_) batch_->Release();
    delete batch_.data();
    batch_ = nullptr;
    list_ = nullptr;
    shown_ = 0;
}

void List_Widget_Message_List::Bind(QListWidget* list) {
    Unbind();
    list_ = list;
    if (!list_) return;
    batch_ = new Batch(*this, *list_);
    list_->clear();
    Flush();
}

void List_Widget_Message_List::Add(const std::string& line) {
    Memory_Message_List::Add(line);
    if (batch_) batch_->Schedule();
}

void List_Widget_Message_List::Flush() {
    if (!list_ || !batch_) return;
    batch_->Stop();
    if (shown_ >= Lines.size()) return;
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(Lines.size() - shown_));
    for (size_t i = shown_; i < Lines.size(); ++i) {
        lines.append(Message_To_Q(Lines[i]));
        batch_->Note_Line(i, Lines[i]);
    }
    shown_ = Lines.size();
    list_->addItems(lines);
    list_->scrollToBottom();
    batch_->Shown(shown_);
}

void List_Widget_Message_List::Clear() {
    Memory_Message_List::Clear();
    shown_ = 0;
    if (batch_) {
        batch_->Stop();
        batch_->Forget_Lines();
    }
    if (list_) list_->clear();
}

void Flush_Message_List(const QListWidget* list) {
    if (!list) return;
    for (QObject* child : list->children())
        if (auto* batch = dynamic_cast<List_Widget_Message_List::Batch*>(child))
            batch->Owner().Flush();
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
    // Arguments are paths (the files the program opens).
    for (const auto& a : arguments)
        args << Path_To_Q(a);
    return QProcess::startDetached(Path_To_Q(program), args);
}

bool Process_Launcher::Open_Document(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path_To_Q(path)));
}

} // namespace qv
