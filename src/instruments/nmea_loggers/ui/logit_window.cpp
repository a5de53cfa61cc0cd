/*
 * Lays out the Log_It window and ties each button to its operation. The constructor only builds
 * the controls; Form_Load has to follow to fill them from the LOG_IT section. The four transfer
 * buttons pass a free function to Run, which carries it out on the job thread, while saving the
 * settings happens at once on the window's own thread.
 */
#include "logit_window.h"

#include "instruments/nmea_loggers/logit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// An empty factory is passed on as it is; the base class then uses the Qt serial port.
LogIt::LogIt(Window_Context& context, Logger_Port_Factory factory, QWidget* parent)
    : Logger_Window(context, std::move(factory), pmlr::Logger::Log_It, "LOG_IT") {
    setParent(parent);
    setObjectName("LogIt");
    setWindowTitle("Log_It ");

    auto* baud = new QGroupBox("Baud Rate", this);
    baud->setToolTip(
        "Only scores the first track log. Always make sure you clear the logger before a flight");
    auto* bl = new QVBoxLayout(baud);
    const struct {
        const char* name;
        int baud;
        const char* tip;
    } bauds[] = {{"baud48", 4800, "If anything else fails, try that and take a break"},
                 {"baud192", 19200, "Should work with most PCs"},
                 {"Baud384", 38400, "Might be to fast for some older PCs"},
                 {"Baud576", 57600, "Might be far too high for a lot of old PCs"}};
    // Baud_Button puts each button into the base's group under its baud, so a click on baud192
    // sets settings_.Baud to 19200 and a loaded 19200 checks that button.
    for (const auto& b : bauds) {
        QAbstractButton* r = Baud_Button(b.name, b.baud);
        r->setToolTip(b.tip);
        bl->addWidget(r);
    }

    auto* port = new QGroupBox("Serial Port", this);
    auto* pl = new QVBoxLayout(port);
    QLineEdit* port_box = Port_Box();
    // Port_Box sets no tip of its own, unlike Buffer_Box, so each window words it for its logger.
    port_box->setToolTip("Serial COM Port to be used to communicate with the Log_It");
    pl->addWidget(port_box);
    QPushButton* rcvid = Button("rcvid", "Receive ID", "See the ID");
    QPushButton* erase = Button("eraseflash", "Erase Flash", "Clear the track log");
    pl->addWidget(rcvid);
    pl->addWidget(erase);

    auto* buffer = new QGroupBox("BufferSize", this);
    auto* ul = new QVBoxLayout(buffer);
    ul->addWidget(Buffer_Box());

    QPushButton* score =
        Button("rcvfromlogit", "Score track from Log_It", "Download 1st Track and score");
    QPushButton* send =
        Button("snd2logit", "SendPilot ID to Log_It", "Create a Pilot Number in the Log_It");
    QPushButton* save = Button("saveset", "Save Log_It Com Settings",
                               "Saves the comport and baudrate used on the PC");

    auto* top = new QGridLayout;
    // The baud and port groups span rows 0 to 2, beside the buffer group, score and send; save
    // stands alone below them in row 3.
    top->addWidget(baud, 0, 0, 3, 1);
    top->addWidget(port, 0, 1, 3, 1);
    top->addWidget(buffer, 0, 2);
    top->addWidget(score, 1, 2);
    top->addWidget(send, 2, 2);
    top->addWidget(save, 3, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Status_Row());
    // The list has the only stretch factor, so it takes the extra height when the window grows.
    layout->addWidget(List1_, 1);
    resize(620, 520);

    connect(score, &QPushButton::clicked, this, [this] { Run(Logit_Score_Track); });
    connect(rcvid, &QPushButton::clicked, this, [this] { Run(Logit_Receive_ID); });
    connect(send, &QPushButton::clicked, this, [this] { Run(Logit_Send_Pilot_ID); });
    connect(erase, &QPushButton::clicked, this, [this] { Run(Logit_Erase_Flash); });
    // Saving needs no port and so no job, but the button comes from Button() and is disabled
    // during a transfer like the others.
    connect(save, &QPushButton::clicked, this, [this] { Save_Settings(); });
}

// The two hints are added first, so they stand above anything that reading the settings lists.
// Load_Settings looks up the boxes the constructor made.
void LogIt::Form_Load() {
    list_.Add("Changing baudrate with USB serial does not work sometimes");
    list_.Add(" Use 4800 only ");
    Load_Settings(Logit_Default_Baud);
}

} // namespace qv
