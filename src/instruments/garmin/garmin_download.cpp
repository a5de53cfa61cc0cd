/*
 * Runs the track and waypoint downloads of a Garmin receiver and writes what arrives to a download
 * file. Both entry functions open the file, fill a Transfer_Texts with their commands and
 * messages, and hand Run_Transfer a record handler; Run_Transfer does the packet exchange and
 * calls the handler while the record still lies in the link's receive buffer. The handler checks
 * and decodes it, writes one line and reports whether it was usable. Once the exchange ends,
 * Closed closes the file and lowers a Complete status when a write failed, so the status covers
 * both wire and disk.
 */
#include "garmin_download.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_id.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/track_file.h"
#include "instruments/serial/serial_job.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace qv::garmin {

namespace {

// Six tries for every packet of a transfer, as the receivers expect.
constexpr int Attempts = 6;

// A download file, created anew and empty; every exit closes it.
class Download_File {
  public:
    explicit Download_File(const std::string& path)
        : out_(std::filesystem::path(path), std::ios::binary | std::ios::trunc) {}
    bool Is_Open() const { return out_.is_open(); }
    void Write(const std::string& line) {
        out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    // False when a write failed (a full disk): the file is not whole.
    bool Close() {
        if (!out_.is_open()) return !out_.fail();
        // Closing flushes what the stream still buffers, so a full disk may show up only here; the
        // fail bit is therefore read after it.
        out_.close();
        return !out_.fail();
    }

  private:
    std::ofstream out_;
};

// The status once the file is closed: a write that failed (a full disk)
// leaves a file that is not whole.
Download_Status Closed(Download_File& file, Download_Status status, Message_List* list,
                       const std::string& name) {
    // Close comes first in the test because it must run whatever the status. A transfer that is
    // already Empty, Failed or Incomplete keeps its status even when the close fails; Complete
    // alone is lowered.
    if (file.Close() || status != Download_Status::Complete) return status;
    Add_Line(list, " Can not write " + name + " ");
    return Download_Status::Incomplete;
}

// What a record handler did with one record packet.
enum class Record_Use { Kept, Skipped, Refused };

// The texts that tell a track transfer from a waypoint transfer.
struct Transfer_Texts {
    std::string_view Command;
    Message_List* List;
    std::vector<std::string> No_Ack;
    std::string Wrong_Id, Count_Error;
    std::string Count_Status, Count_Line, No_Records;
    std::string_view Nak_Record;
    std::string Record_Status, Record_Line, Record_Error;
    // The waypoint transfer closes the receiver's side after a lost record.
    bool Ack_Complete_On_Error;
    std::string Requested_Status; // lblGPS once the command is acknowledged
    std::string What;             // "Track" or "Waypoint"
};

struct Transfer {
    Download_Status Status = Download_Status::Failed;
    bool Counted = false;
    Long Count = 0;
    Long Received = 0;
};

// The A300/A301 and A100 exchange: command, its acknowledgement, the
// records packet, each record acknowledged (or refused with a NAK and
// read again), and the transfer-complete packet.
Transfer Run_Transfer(Garmin_Link& link, const Transfer_Texts& t,
                      const std::function<Record_Use(Long record)>& on_record,
                      const std::function<void()>& after_ack) {
    Transfer r;
    const auto incomplete = [&](Long received) {
        r.Status = Download_Status::Incomplete;
        Add_Line(t.List, " " + t.What + " download incomplete, " + Format_Long(received) + " of " +
                             Format_Long(r.Count) + " records received ");
        return r;
    };
    if (!link.Write(t.Command)) return r;
    if (link.Receive_Garmin_Packet() == 0) {
        for (const auto& line : t.No_Ack)
            Add_Line(t.List, line);
        return r;
    }
    if (!t.Requested_Status.empty()) link.Services().Label("lblGPS", t.Requested_Status);
    // Up to six packets are read to get the record count. Each unusable one is answered with a
    // NAK, the sixth as well, and then the transfer ends with the status still Failed.
    for (int attempt = 1;; ++attempt) {
        const int id = link.Receive_Garmin_Packet();
        if (id == Pid_Records && link.Received_Packet_Size >= 2) break;
        if (id != 0) Add_Line(t.List, t.Wrong_Id);
        link.Write(Nak_Records);
        if (attempt == Attempts) {
            Add_Line(t.List, t.Count_Error);
            return r;
        }
    }
    // The count is unsigned on the wire: a full receiver announces more
    // than 32767.
    r.Count = static_cast<uint16_t>(link.Decode_Garmin_Int16(4));
    r.Counted = true;
    link.Services().Label("lblGPS", t.Count_Status + Format_Long(r.Count));
    Add_Line(t.List, t.Count_Line + Format_Long(r.Count));
    link.Write(Ack_Records);
    if (r.Count == 0) {
        // The receiver closes an empty transfer with its transfer-complete
        // packet, which waits for the acknowledgement of the records.
        Add_Line(t.List, t.No_Records);
        link.Receive_Garmin_Packet();
        link.Write(Ack_Transfer_Complete);
        r.Status = Download_Status::Empty;
        return r;
    }
    bool refused = false;
    // i is the number of the record being waited for. It moves on only when a packet has arrived,
    // so i - 1 is the number received at either early exit.
    for (Long i = 1; i <= r.Count; ++i) {
        int id = 0;
        // The try counter starts anew for each record: five failed reads in a row are made good by
        // a sixth, while six in a row end the whole transfer.
        for (int attempt = 1; (id = link.Receive_Garmin_Packet()) == 0; ++attempt) {
            link.Services().Label("lblGPS", t.Record_Status);
            Add_Line(t.List, t.Record_Line);
            link.Write(t.Nak_Record);
            if (attempt == Attempts) {
                Add_Line(t.List, t.Record_Error);
                if (t.Ack_Complete_On_Error) link.Write(Ack_Transfer_Complete);
                return incomplete(i - 1);
            }
        }
        if (id == Pid_Transfer_Complete) {
            // The receiver ended before its announced count.
            link.Write(Ack_Transfer_Complete);
            // With 10 records announced and this packet in the place of record 4, the list says 3
            // of 10.
            return incomplete(i - 1);
        }
        r.Received = i;
        // A refused record does not stop the exchange. The rest is still read, acknowledged and
        // written, and the refusal is remembered until the receiver has closed the transfer.
        if (on_record(i) == Record_Use::Refused) refused = true;
        // Each record is acknowledged by its own id, a track header too: a
        // receiver sends its next packet only once the one it sent is.
        link.Write(Ack_Of(static_cast<uint8_t>(id)));
        if (after_ack) after_ack();
    }
    // One more packet is due after the last record. Silence is accepted, since the announced
    // records are all here, and the transfer-complete acknowledgement goes out anyway.
    const int last = link.Receive_Garmin_Packet();
    link.Write(last != 0 ? Ack_Of(static_cast<uint8_t>(last)) : std::string(Ack_Transfer_Complete));
    if (last != 0 && last != Pid_Transfer_Complete) {
        Add_Line(t.List,
                 " The GPS sent more than the " + Format_Long(r.Count) + " records it announced ");
        return incomplete(r.Count);
    }
    if (refused) return incomplete(r.Count);
    r.Status = Download_Status::Complete;
    return r;
}

// Bytes that would end a string or a record early, or a line, become blanks.
std::string Clean_Text(std::string_view text, size_t n) {
    std::string s = Fixed(text, n);
    for (char& c : s)
        if (c == '"' || c == ',' || c == '\r' || c == '\n' || c == '\0') c = ' ';
    return s;
}

std::string Buffer_Text(const Garmin_Link& link, int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i)
        s += static_cast<char>(link.Garmin_Receive_Buffer[static_cast<size_t>(i)]);
    return s;
}

Lat_Lon Position_At(const Garmin_Link& link, int i) {
    return {Semicircles_To_Degrees(link.Decode_Garmin_Long(i)),
            Semicircles_To_Degrees(link.Decode_Garmin_Long(i + 4))};
}

// D300 and D301 track points: their sizes and where the new-track byte is.
struct Point_Layout {
    int Size;
    int New_Track;
    bool Altitude;
};
std::optional<Point_Layout> Track_Layout(Integer type) {
    if (type == 300) return Point_Layout{13, 12, false};
    if (type == 301) return Point_Layout{21, 20, true};
    return std::nullopt;
}

} // namespace

Garmin_Download_Files Garmin_Download_Files_For(const Program_State& state, Integer port_index) {
    const std::string i = Format_Long(port_index);
    return {Resolve(state.Work_Directory, "trk" + i + ".csv"),
            Resolve(state.Work_Directory, "WAYPOINT" + i + ".csv")};
}

// Opens and so empties the file before it looks at the point type. An unsupported type therefore
// leaves an empty file behind, with the status Failed and nothing sent to the receiver.
Track_Download Download_Garmin_Track(Garmin_Link& link, const Garmin_Protocols& protocols,
                                     const std::string& track_file_name) {
    const Garmin_Services& s = link.Services();
    Track_Download d;
    Download_File file(track_file_name);
    if (!file.Is_Open()) {
        Add_Line(s.lstGPSTrk, " Can not write " + track_file_name + " ");
        return d;
    }
    const auto layout = Track_Layout(protocols.TRACK_POINT_TYPE);
    if (!layout) {
        Add_Line(s.lstGPSTrk, " TRACK_POINT_TYPE " + Format_Long(protocols.TRACK_POINT_TYPE) +
                                  " not yet supported ");
        return d;
    }
    const Transfer_Texts texts{
        Command_Transfer_Track,
        s.lstGPSTrk,
        {" Problem establishing Track download ", " Is the GPS set to GARMIN/GARMIN ? "},
        " Expected a PID Packet, switch OFF track point collecting ?",
        " Error reading number of Trackpoints ",
        "NUMBER OF TRACK POINTS ",
        "NUMBER OF TRACK POINTS ",
        " No track points, did Pilot have Record Off? ",
        Nak_Track_Point,
        "Trackpoint Transfer Error",
        " Trackpoint Xfer error ",
        " Error reading Trackpoint ",
        false,
        "",
        "Track",
    };
    std::string line;
    const auto on_record = [&](Long i) {
        const int id = link.Received_Packet_Id;
        const int size = link.Received_Packet_Size;
        // A header takes a place in the announced count but gives no line. One header and 50
        // points make Track_Point_Count and Records_Received 51 and Points_Written 50.
        if (id == Pid_Track_Header) return Record_Use::Skipped;
        // The size must match exactly before anything is decoded. The receive buffer is not
        // cleared between packets, so the missing fields of a short record would be filled from an
        // earlier one.
        if (id != Pid_Track_Point || size != layout->Size) {
            Add_Line(s.lstGPSTrk, " Record " + Format_Long(i) + " refused: packet " +
                                      Format_Long(id) + " of " + Format_Long(size) +
                                      " bytes is no D" + Format_Long(protocols.TRACK_POINT_TYPE) +
                                      " track point ");
            return Record_Use::Refused;
        }
        Track_Line p;
        const Lat_Lon at = Position_At(link, 4);
        p.Lat = at.Lat;
        p.Lon = at.Lon;
        p.Fix_Time = link.Decode_Garmin_Long(12);
        // Index 16 is data offset 12, behind the position (0 to 7) and the time (8 to 11). D300
        // has no altitude and gets 0; an altitude the receiver does not know comes out of the
        // decoder as -32768.
        p.Altitude = layout->Altitude ? link.Decode_Garmin_Float(16) : 0.0f;
        p.New_Segment = link.Garmin_Receive_Buffer[static_cast<size_t>(4 + layout->New_Track)];
        if (s.Set_Label)
            s.Set_Label("lblGPS", Format_Long(i) + " NS " + Format_Double(p.Lat) + " EW " +
                                      Format_Double(p.Lon) + " TIME " + Format_Long(p.Fix_Time) +
                                      " ALTITUDE " + Format_Single(p.Altitude) + " NEW  " +
                                      Format_Long(p.New_Segment));
        line.clear();
        Append_Track_Line(line, p);
        file.Write(line);
        ++d.Points_Written;
        return Record_Use::Kept;
    };
    const Transfer t = Run_Transfer(link, texts, on_record, {});
    d.Status = Closed(file, t.Status, s.lstGPSTrk, track_file_name);
    d.Track_Point_Count = t.Count;
    d.Records_Received = t.Received;
    return d;
}

void State_Pilot_Identification::Reset_Current_Pilot() {
    Gui_Call([this] {
        state_.Current_Pilot.Pilot_Number = 0;
        state_.Current_Pilot.Pilot_Name = std::string(20, ' ');
    });
}

std::optional<Found_Pilot>
State_Pilot_Identification::Read_Pilot_ID_Waypoint(const Waypoint_Record& waypoint) {
    // The call fills this local by reference, so Gui_Call has to finish the lambda before it
    // returns. Number and name are copied out there, so the transfer job does not read the shared
    // state itself.
    std::optional<Found_Pilot> found;
    Gui_Call([&] {
        // The qv:: is needed: without it the name would find this member function instead of the
        // free one.
        if (qv::Read_Pilot_ID_Waypoint(state_, services_, waypoint, "GARMINDOWNLOAD"))
            found = Found_Pilot{state_.Current_Pilot.Pilot_Number,
                                Fixed(state_.Current_Pilot.Pilot_Name, 20)};
    });
    return found;
}

// Decode_Garmin_Waypoint relies on this list: apart from 108 and 109, a type let through here is
// read with the common 58-byte prefix, so a type added must have that prefix or get a branch of
// its own.
bool Waypoint_Type_Supported(Integer type) {
    return (type >= 100 && type <= 104) || (type >= 107 && type <= 109) || type == 151 ||
           type == 152 || type == 154 || type == 155;
}

std::optional<Waypoint_Record> Decode_Garmin_Waypoint(const Garmin_Link& link, Integer type) {
    if (!Waypoint_Type_Supported(type)) return std::nullopt;
    const int size = link.Received_Packet_Size;
    const int data = 4; // buffer index of data offset 0
    Waypoint_Record w;
    if (type == 108 || type == 109) {
        const int ident_at = type == 108 ? 48 : 52;
        // At least one ident byte has to be there. Since ident_at is 48 or 52, the test also
        // covers the position at offsets 24 to 31 and the altitude at 32 to 35.
        if (size <= ident_at) return std::nullopt;
        // A text ends at its 0 byte or at the end of the record.
        const auto text_from = [&](int offset, int& next) {
            int end = offset;
            while (end < size && link.Garmin_Receive_Buffer[static_cast<size_t>(data + end)] != 0)
                ++end;
            // With the ident HOME at offsets 48 to 51 and its 0 byte at 52, end is 52 and next is
            // 53, where the comment starts. An ident that runs to the record's end gives size + 1,
            // and the comment is then left empty.
            next = end + 1;
            return Buffer_Text(link, data + offset, data + end);
        };
        int next = 0;
        w.Name = Clean_Text(text_from(ident_at, next), 6);
        w.Comment = Clean_Text(next < size ? text_from(next, next) : std::string(), 40);
        w.Position = Position_At(link, data + 24);
        const Single altitude = link.Decode_Garmin_Float(data + 32);
        // The decoder gives -32768 for an unknown altitude, which becomes 0 here, as does a height
        // below sea level.
        w.Altitude = altitude < 0.0f ? 0.0f : altitude;
    } else {
        // The common prefix: ident 0-5, position 6-13, comment 18-57.
        if (size < 58) return std::nullopt;
        w.Name = Clean_Text(Buffer_Text(link, data, data + 6), 6);
        w.Position = Position_At(link, data + 6);
        w.Comment = Clean_Text(Buffer_Text(link, data + 18, data + 58), 40);
    }
    return w;
}

std::string Waypoint_List_Line(const Waypoint_Record& w) {
    return " ID " + Fixed(w.Name, 6) + " NS " + Format_Double(w.Position.Lat) + " EW " +
           Format_Double(w.Position.Lon) + "  ALTITUDE " + Format_Single(w.Altitude) + " " +
           Fixed(w.Comment, 40);
}

// The order of the first steps matters: an unsupported type returns before the pilot is reset and
// the file emptied, so both stay as they were. When the file can not be opened, the pilot is
// already reset.
Waypoint_Download Get_Garmin_Waypoints(Garmin_Link& link, const Garmin_Protocols& protocols,
                                       const std::string& waypoint_file_name,
                                       Pilot_Identification& pilots) {
    const Garmin_Services& s = link.Services();
    Waypoint_Download d;
    const Integer type = protocols.WAYPOINT_DATA_TYPE;
    if (!Waypoint_Type_Supported(type)) {
        Add_Line(s.lstGPSWpt, " WAYPOINT_DATA_TYPE " + Format_Long(type) + " not yet supported ");
        return d;
    }
    pilots.Reset_Current_Pilot();
    Download_File file(waypoint_file_name);
    link.Services().Label("curwpt", waypoint_file_name);
    if (!file.Is_Open()) {
        Add_Line(s.lstGPSWpt, " Can not write " + waypoint_file_name + " ");
        return d;
    }
    const Transfer_Texts texts{
        Command_Transfer_Waypoints,
        s.lstGPSWpt,
        {" Problem establishing Waypoint download "},
        " Expected a PID Packet , switch GARMIN into Simulator mode?",
        " Error reading number of Waypoints ",
        "NUMBER OF WAYPOINTS ",
        "  NUMBER OF WAYPOINTS ",
        " Waypoint number le 0 ",
        Nak_Waypoint,
        " Waypoint Xfer error ",
        " Waypoint Xfer error ",
        " Error reading Waypoint ",
        true,
        " WAPOINT Data requested ",
        "Waypoint",
    };
    // Links the two callbacks: on_record leaves the decoded waypoint here and after_ack reads it
    // once the acknowledgement is out. It is cleared at the start of every record, or a refused
    // one would show the previous waypoint to the pilot identification again.
    std::optional<Waypoint_Record> current;
    const auto on_record = [&](Long i) {
        current.reset();
        if (link.Received_Packet_Id == Pid_Waypoint) current = Decode_Garmin_Waypoint(link, type);
        if (!current) {
            Add_Line(s.lstGPSWpt, " Record " + Format_Long(i) + " refused: packet " +
                                      Format_Long(link.Received_Packet_Id) + " of " +
                                      Format_Long(link.Received_Packet_Size) + " bytes is no D" +
                                      Format_Long(type) + " waypoint ");
            return Record_Use::Refused;
        }
        const std::string shown = Waypoint_List_Line(*current);
        link.Services().Label("lblGPS", shown);
        Add_Line(s.lstGPSWpt, shown);
        file.Write(Format_Waypoint_Line(*current));
        // Counts lines handed to the stream. A write that fails later changes the status in
        // Closed, not this number.
        ++d.Waypoints_Written;
        return Record_Use::Kept;
    };
    // After the acknowledgement, so the receiver never waits on a box.
    const auto after_ack = [&] {
        if (!current) return;
        if (auto pilot = pilots.Read_Pilot_ID_Waypoint(*current)) {
            const std::string found =
                "Found Pilot " + Format_Long(pilot->Number) + " " + Fixed(pilot->Name, 20);
            if (s.lstTask) {
                s.lstTask->Clear();
                s.lstTask->Add(found);
            }
            if (s.Set_Caption) s.Set_Caption(found);
            // If several waypoints identify a pilot, the last one stands here, as in the list,
            // which is cleared each time.
            d.Pilot = pilot;
        }
    };
    const Transfer t = Run_Transfer(link, texts, on_record, after_ack);
    d.Status = Closed(file, t.Status, s.lstGPSWpt, waypoint_file_name);
    d.Waypoint_Count = t.Count;
    return d;
}

} // namespace qv::garmin
