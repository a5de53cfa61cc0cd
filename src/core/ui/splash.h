// Splash: the window the program starts with. Its button shows the main
// window and closes the splash; a character key or a click on its frame
// only closes it, and with no main window that ends the program.
#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>

class QFrame;
class QPushButton;

namespace qv {

class Splash : public QWidget {
    Q_OBJECT
  public:
    // show_main makes and shows the main window.
    explicit Splash(std::function<void()> show_main, QWidget* parent = nullptr);

  signals:
    // The splash closed with no main window: the program ends.
    void Program_Ends();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Here_Click();

    std::function<void()> show_main_;
    QFrame* frame_;
    QPushButton* Here_;
    bool main_shown_ = false;
};

// The program's icon: a hang glider seen from below.
QIcon Program_Icon();

} // namespace qv
