/*
 * Sends waypoints to the receiver one sentence at a time over a port held open at 4800 baud. Both
 * window operations close, open, send and close; Send_Gpwpl_Waypoint and Send_Pilot_Id_Waypoint do
 * no opening of their own and need the port open already. Turnpoints are read from the turnpoint
 * file, and those that resemble a pilot's identity are held back, so that the identification
 * waypoint sent last stays the one that can be recognised.
 */
#include "mlr_upload.h"

#include "sentence_text.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/records.h"
#include "core/text.h"
#include "core/track_file.h"
#include "instruments/serial/nmea_coordinates.h"
#include "instruments/serial/nmea_sentence.h"
#include "instruments/serial/pilot_id_upload.h"
#include "instruments/serial/serial_job.h"

namespace qv {

// Name and comment are brought to 6 and 40 characters before Sentence_Text sees them, which keeps
// the fields at the widths the sentence expects; a name of "TP01" goes in with two blanks after
// it.
std::string Gpwpl_Text(const Waypoint_Record& wp) {
    // "ddmm.mmm,N," and "dddmm.mmm,E,": the one NMEA coordinate writer.
    return "$GPWPL," + Format_Nmea_Lat(wp.Position.Lat) + Format_Nmea_Lon(wp.Position.Lon) +
           Sentence_Text(Fixed(wp.Name, 6)) + "0" + Sentence_Text(Fixed(wp.Comment, 40)) + "*";
}

void Send_Gpwpl_Waypoint(Logger_Job& job, const Waypoint_Record& wp) {
    const std::string text = Gpwpl_Text(wp);
    job.link.Status(text);
    // The checksum is computed over the text that ends in "*" and follows it directly; Send adds
    // the line end.
    job.link.Send(text + Compute_Nmea_Checksum(text));
    job.clock.Pause(0.5);
}

void Send_Pilot_Id_Waypoint(Logger_Job& job) {
    std::optional<Waypoint_Record> wp;
    // The operator's dialog and the log entry run in Gui_Call, the sending between them does not,
    // so the pause does not hold up that call.
    Gui_Call([&] { wp = Create_Pilot_ID_Waypoint(job.state, job.gui); });
    if (!wp) return;
    Send_Gpwpl_Waypoint(job, *wp);
    Gui_Call([&] { Log_Pilot_ID_Upload(job.state, job.gui, "MLR", "MLR"); });
}

void Mlr_Upload_Waypoints(Logger_Job& job) {
    job.link.Close_Logger_Port();
    if (!job.link.Open_Logger_Port(4800)) {
        job.link.Close_Logger_Port();
        return;
    }
    job.list.Clear();
    std::string path, comp_id;
    Gui_Call([&] {
        path = job.state.Turnpoint_File;
        comp_id = Fixed(job.state.Comp_ID, 6);
    });
    const auto lines = Read_Lines(path);
    if (!lines) {
        job.prompter.Message_Box(path + " not found?", Buttons::OK, "");
        job.link.Close_Logger_Port();
        return;
    }
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (Trim(line).empty()) continue;
        const auto fields = Read_Record(line);
        const auto wp = Parse_Waypoint_Line(line);
        // The line must pass both readings: the raw fields serve the identity test, the parsed
        // record is what gets sent. The empty test also makes fields[0] valid below.
        if (fields.empty() || !wp) {
            job.list.Add(" Line " + Format_Long(static_cast<int64_t>(i + 1)) +
                         " is no turnpoint record: not sent ");
            continue;
        }
        if (const auto box = Pilot_ID_Lookalike_Box(fields[0].Text, comp_id, path)) {
            job.prompter.Message_Box(*box, Buttons::OK, "");
        } else {
            Send_Gpwpl_Waypoint(job, *wp);
            job.link.Label2(wp->Name + " NS " + Format_Double(wp->Position.Lat) + " " + "EW " +
                            Format_Double(wp->Position.Lon) + " " + " ALTITUDE " +
                            Format_Single(wp->Altitude) + " " + wp->Comment);
        }
    }
    // The question comes while the port is still open, since the identification waypoint goes out
    // over the same connection.
    if (job.prompter.Message_Box(std::string(Add_Pilot_ID_Question), Buttons::Yes_No,
                                 "Add Pilot ID") == Answer::Yes)
        Send_Pilot_Id_Waypoint(job);
    job.link.Close_Logger_Port();
}

void Mlr_Send_Pilot_ID(Logger_Job& job) {
    job.link.Close_Logger_Port();
    if (job.link.Open_Logger_Port(4800)) Send_Pilot_Id_Waypoint(job);
    job.link.Close_Logger_Port();
}

} // namespace qv
