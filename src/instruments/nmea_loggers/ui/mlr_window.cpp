/*
 * Builds the MLR window and ties its buttons to the MLR transfers. A click hands one function to
 * the base window's Run, which calls it with a Logger_Job; several buttons share one function and
 * differ only in an argument. There is no mode or logger state to follow here, so the handlers
 * need no closing step of their own. Form_Load comes after the constructor: it loads the port
 * settings, completes the Save caption and lists the operating hints.
 */
#include "mlr_window.h"

#include "instruments/nmea_loggers/mlr.h"
#include "instruments/nmea_loggers/mlr_upload.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// The base window gets the MLR logger type and the section name "MLR"; the parent is set
// afterwards, as the base constructor is not given it.
MLR::MLR(Window_Context& context, Logger_Port_Factory factory, QWidget* parent)
    : Logger_Window(context, std::move(factory), pmlr::Logger::MLR, "MLR") {
    setParent(parent);
    setObjectName("MLR");
    setWindowTitle("MLR");
    qv::Set_Back_Colour(this, Mlr_Back_Colour);

    QPushButton* upld = Button("upld", "Waypoint Upload",
                               "Send Waypoints  to the MLR and create a waypoint to identify the "
                               "pilot with a pilot number");
    QPushButton* pilotid = Button("pilotid", "Pilot ID into MLR",
                                  "Create an encrypted  PILOT COMP ID Waypoint in the MLR");
    QPushButton* rapidtrack =
        Button("rapidtrack", "Score a Pilot track",
               "This downloads a track and gets a pilot id waypoint. Make sure the MLR serial Com "
               "is active.  The Telephone Symbol is alive in the MLR. And you are in Level 2 or 3 "
               "Mode. ");
    rapidtrack->setDefault(true);
    QPushButton* onlytrack =
        Button("onlytrack", "Track only",
               "This only requests the track. Does not look f0r a Pilot number");
    // The caption stays empty until Form_Load, which puts the name of the ini file into it.
    QPushButton* save =
        Button("saveset", "", "Save the Com port and baud rated used for an MLR in a ini file");

    auto* baud = new QGroupBox("Baud Rate", this);
    auto* bl = new QVBoxLayout(baud);
    // Two rates are offered, 19200 and 38400; Form_Load passes Mlr_Default_Baud to Load_Settings
    // as the default.
    bl->addWidget(Baud_Button("baud192", 19200));
    bl->addWidget(Baud_Button("Baud384", 38400));
    auto* port = new QGroupBox("Serial Port", this);
    (new QVBoxLayout(port))->addWidget(Port_Box());
    auto* buffer = new QGroupBox("BufferSize", this);
    (new QVBoxLayout(buffer))->addWidget(Buffer_Box());

    Label2_ = new QLabel(this);
    Label2_->setObjectName("Label2");
    Label2_->setEnabled(false);
    QPushButton* rapidWpt =
        Button("rapidWpt", "Rapid Waypoint Download",
               "Get from the MLR the waypoints, make sure Serial Port is active "
               "in MLR, Telephone is alive");
    QPushButton* query = Button("Query_ID", "Query Pilot ID",
                                "A test button for check if one can query the pilot id");
    QPushButton* rqid1 = Button("rqid1", "Request ID 1", "Get type 1 ID of MLR - for Test only");
    QPushButton* rqid2 =
        Button("rqid2", "Request ID 2", "Test  Method 2 ID of MLR - not used for scoring");
    QPushButton* nmea = Button("nmeawpt", "NMEA Waypoint download", nullptr);
    nmea->setEnabled(false);

    // The baud box spans two rows beside the port and buffer boxes, and the Save button takes the
    // whole third row across all four columns.
    auto* top = new QGridLayout;
    top->addWidget(upld, 0, 0);
    top->addWidget(pilotid, 1, 0);
    top->addWidget(rapidtrack, 0, 1);
    top->addWidget(onlytrack, 1, 1);
    top->addWidget(baud, 0, 2, 2, 1);
    top->addWidget(port, 0, 3);
    top->addWidget(buffer, 1, 3);
    top->addWidget(save, 2, 0, 1, 4);
    // A grid of its own lets these five columns take their own widths instead of lining up with
    // the four above.
    auto* bottom = new QGridLayout;
    bottom->addWidget(rapidWpt, 0, 0);
    bottom->addWidget(query, 0, 1);
    bottom->addWidget(rqid1, 0, 2);
    bottom->addWidget(rqid2, 0, 3);
    bottom->addWidget(nmea, 0, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Status_Row());
    layout->addWidget(List1_, 1);
    layout->addWidget(Label2_);
    layout->addLayout(bottom);
    resize(760, 560);

    connect(rapidtrack, &QPushButton::clicked, this, [this] { Run(Mlr_Score_Track); });
    connect(onlytrack, &QPushButton::clicked, this, [this] { Run(Mlr_Track_Only); });
    // The flag tells the two uses of this download apart: false for the waypoint list here, true
    // for the pilot ID query below.
    connect(rapidWpt, &QPushButton::clicked, this,
            [this] { Run([](Logger_Job& j) { Download_Mlr_Waypoints(j, false); }); });
    // The list is emptied before the transfer starts, so lines the query adds are not wiped.
    connect(query, &QPushButton::clicked, this, [this] {
        list_.Clear();
        Run([](Logger_Job& j) { Download_Mlr_Waypoints(j, true); });
    });
    // Both ID requests run the same function and differ in the command sent: Identity_1_Command
    // here, Identity_Command for the second button.
    connect(rqid1, &QPushButton::clicked, this,
            [this] { Run([](Logger_Job& j) { Mlr_Request_ID(j, pmlr::Identity_1_Command); }); });
    connect(rqid2, &QPushButton::clicked, this,
            [this] { Run([](Logger_Job& j) { Mlr_Request_ID(j, pmlr::Identity_Command); }); });
    connect(upld, &QPushButton::clicked, this, [this] { Run(Mlr_Upload_Waypoints); });
    connect(pilotid, &QPushButton::clicked, this, [this] { Run(Mlr_Send_Pilot_ID); });
    connect(save, &QPushButton::clicked, this, [this] { Save_Settings(); });
}

// Needs the finished constructor, as the Save button is looked up by its object name; findChild
// would give null for a name that does not exist.
void MLR::Form_Load() {
    Load_Settings(Mlr_Default_Baud);
    findChild<QPushButton*>("saveset")->setText(
        Message_To_Q(" Save MLR Com Settings into " + context_.state.Program_Ini_File));
    // The hints are added one by one in reading order, after the settings are loaded, so they
    // stand below any line that loading puts in the list. The blank entries separate the track,
    // upload and Renschler advice.
    for (const char* line :
         {" For MLR Track Download make sure the Telephone Handle moves ",
          "Set the MLR in Menu Level Level2 Serialport? ", " set DATATOUTPUT  to TRACK. ",
          "Confirm VALID with Enter ", "  ", "  for Waypoint Uploads ",
          " in MLR change to GOTO / EDI to see the progress ", " ",
          " For Renschler have the pilot select the correct the flight",
          " Then use the RAPID MLR Download option "})
        list_.Add(line);
}

} // namespace qv
