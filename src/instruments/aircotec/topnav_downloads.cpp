/*
 * Reads a flight from the Top Navigator over the serial link in one of three formats and leaves it
 * as a track file in the work directory. Each download makes a Session, opens the port, waits for
 * a valid header, reads records until the format's end and leaves through Finish, which closes the
 * port and writes the fixes gathered so far. The Session holds the state they share: the link, the
 * result and the track text. Complete is set only after the last record due has been read, and
 * filing relies on it: a download that was cut short stays on disk but does not reach the
 * pilot-file store.
 */
#include "topnav_downloads.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "topnav_fields.h"
#include "topnav_records.h"

#include <algorithm>
#include <array>

namespace qv::aircotec {

namespace {

// Used for the list and the label only. The longitude pattern has one more whole digit than the
// latitude pattern; both show seven decimals.
std::string Degrees_Text(double d, bool longitude) {
    return Format_Pattern(d, longitude ? "0000.0000000" : "000.0000000");
}

// One download's bookkeeping: the link, the result and the track text.
struct Session {
    // Both are references, so the link and the settings have to outlive the Session. The track
    // text stays in memory until Finish writes it.
    Topnav_Link& link;
    const Topnav_Download_Settings& settings;
    Topnav_Download d;
    Track_Text track;

    Session(Topnav_Link& l, const Topnav_Download_Settings& s, Topnav_Format format,
            const char* tag, const char* file)
        : link(l), settings(s) {
        d.Format = format;
        d.Source_Tag = tag;
        d.Track_File_Path = Join(s.Work_Directory, file);
        // No earlier flight's file may stand in for this one.
        Write_File_Atomic(d.Track_File_Path, "");
    }
    // Hours the TNC and MXP decoders add to the instrument's times. The PWC download does not use
    // it.
    Integer Added_Hours() const { return settings.Use_Tmz ? settings.Time_Zone : 0; }

    bool Open(bool pwc) {
        // Closes first, so that a port still open from an earlier run is not opened twice. When
        // opening fails the caller goes straight to Finish and the result stays incomplete.
        link.Close_Topnav_Port();
        d.Port_Opened = pwc ? link.Open_Pwc_Port() : link.Open_Topnav_Port();
        return d.Port_Opened;
    }
    // Reads a record; on silence or a closed port the download is cut short.
    int Read(std::span<const Known_Length> known, bool first = false) {
        const int n = link.Read_Topnav_Record(known, first ? link.First_Byte_Timeout_Ms
                                                           : link.Byte_Timeout_Ms);
        return n;
    }
    // Tells a dead line from a bad record. Other read errors also give a negative count, but they
    // fall through to the length checks, where a header can be tried again.
    bool Silent() const {
        return link.Last_Error() == Record_Error::Timeout ||
               link.Last_Error() == Record_Error::Port;
    }
    // Only notes and shows the reason. It does not end the download, so each caller still has to
    // leave through Finish, with Complete left false.
    void Cut_Short(const std::string& why, bool box = true) {
        d.Problem = why;
        link.Add(why);
        if (box) link.Box(why);
    }
    void Stopped_Sending(Long fixes) {
        // Before the header, silence means that the instrument never answered. Once d.Header is
        // set, even a count of 0 is told as a transfer that broke off.
        Cut_Short(fixes == 0 && !d.Header
                      ? "No answer from the Top Navigator on " + link.Port().Port_Name()
                      : "The Top Navigator stopped sending after " + Format_Long(fixes) +
                            " fixes on " + link.Port().Port_Name());
    }
    // False means that the time could not be turned into a track line; the callers report that as
    // a corrupted record. The zone passed here is the setting itself, whether or not Use_Tmz is
    // set.
    bool Add_Fix(Date_Time local, const Topnav_Fix& fix) {
        return track.Add(local, settings.Time_Zone, settings.Gps_Utc_Offset, fix);
    }
    Topnav_Download Finish() {
        link.Close_Topnav_Port();
        d.Fixes = track.Lines();
        // The write comes first in the condition, so that a partial track is saved too. A failed
        // write is reported only for a download that was complete until then, so it does not
        // replace the earlier reason.
        if (!Write_File_Atomic(d.Track_File_Path, track.Text()) && d.Complete) {
            d.Complete = false;
            d.Problem = " Could not write " + d.Track_File_Path;
            link.Box(d.Problem);
        }
        return d;
    }
    void Label2(const std::string& text) const {
        // The labels and the list are optional parts of the window, so each is tested before use
        // and a download can run without them.
        if (link.Services().Set_Label2) link.Services().Set_Label2(text);
    }
    void Label1(const std::string& text) const {
        if (link.Services().Set_Label1) link.Services().Set_Label1(text);
    }
    void Clear_List() const {
        if (link.Services().List1) link.Services().List1->Clear();
    }
};

std::string Corrupt(const char* kind, Long index) {
    return " " + std::string(kind) + " record " + Format_Long(index) +
           " is corrupted: the download stops here";
}

void Header_Hints(Session& s, bool tnc) {
    // Clears away the lines of the failed attempts, so that the advice stands alone in the list.
    s.Clear_List();
    s.link.Add("  try again ");
    if (tnc)
        s.link.Add(" make sure you use 9600 baud ");
    else
        s.link.Add(" make sure you use same baudrate" + std::to_string(s.link.Baud_Rate));
    s.link.Add(" Make sure you use cable, not infrared ");
    if (tnc) {
        s.link.Add(" For XC Trainer, SETTINGS ");
        s.link.Add(" WIRE 9.6K ");
    } else {
        s.link.Add(" Using COM" + std::to_string(s.link.Port_Number) + " ?");
    }
    s.link.Add(" BREAK the communication ");
    s.link.Add(" exit in QV out of the ATN window");
    s.link.Add(" start a new ATN Coms window ");
    s.link.Box(" Problem establishing beginning of communication ");
}

// The TNC and MXP header: up to ten records of the header's length,
// pausing between attempts at a wrong length. Without a header (silence,
// or ten attempts that gave none) the download is over: the reason is set
// and shown.
struct Header_Kind {
    const char* Name;   // "TNC"
    const char* Prefix; // what the header starts with
    int Length;
    int Text_Upto;       // its leading text fields end here
    const char* Missing; // the reason when no header came
};

template <class Parse> auto Read_Header(Session& s, const Header_Kind& kind, Parse parse) {
    const std::array shape{Known_Length{kind.Prefix, kind.Length, kind.Text_Upto}};
    const std::string name = std::string(" ") + kind.Name + " Header ";
    // Takes its type from the parser, so one loop serves both header types. It starts out empty,
    // and an empty return means failure.
    decltype(parse(std::string_view())) header;
    for (int attempt = 0; attempt < 10 && !header; ++attempt) {
        const int n = s.Read(shape, attempt == 0);
        // Silence ends the wait at once, without using up the other attempts and without the
        // hints. The reason has then been set and shown by Stopped_Sending.
        if (n < 0 && s.Silent()) {
            s.Stopped_Sending(0);
            return header;
        }
        const std::string_view r = s.link.Record();
        // Only a wrong length brings a pause before the next try. A record of the right length
        // with a wrong start or a bad date is followed by the next read at once.
        if (n != kind.Length) {
            s.link.Add(name + "count not " + std::to_string(kind.Length) + "... trying .. ");
            s.link.Pause_Topnav_Retry();
        } else if (!r.starts_with(kind.Prefix)) {
            s.link.Add(name + "not starting with " + kind.Prefix);
        } else if (!(header = parse(r))) {
            s.link.Add(name + "date or time not valid ");
        }
    }
    // Reached with an empty header only after ten records that were no use. The hints and their
    // box come before the box with the reason.
    if (!header) {
        Header_Hints(s, std::string_view(kind.Name) == "TNC");
        s.link.Box(kind.Missing);
        s.d.Problem = kind.Missing;
    }
    return header;
}

} // namespace

Topnav_Download_Settings Topnav_Download_Settings_For(const Program_State& state,
                                                      Integer gps_utc_offset, bool use_tmz) {
    // Filled by position, so the order has to match the fields of the settings type.
    return {gps_utc_offset, use_tmz, state.Time_Zone, state.Work_Directory};
}

// Expects a header that states how many records follow. The loop therefore ends by count, and a
// flight of 0 records is complete with an empty track.
Topnav_Download Download_Pwc_Track(Topnav_Link& link, const Topnav_Download_Settings& settings) {
    Session s(link, settings, Topnav_Format::PWC, "TN_PWC_DOWNLOAD", "tntrk.csv");
    if (!s.Open(true)) return s.Finish();

    // "@tn" and the version: text; the serial number is binary.
    constexpr std::array header_shape{Known_Length{"@tn", Pwc_Header_Length, 6}};
    std::optional<Pwc_Header> header;
    // Up to 50 records are looked at for a header, with no pause between them; the TNC and MXP
    // headers get ten tries. Only the first read uses the timeout for a first byte.
    for (int attempt = 0; attempt < 50 && !header; ++attempt) {
        const int n = s.Read(header_shape, attempt == 0);
        if (n < 0 && s.Silent()) {
            s.Stopped_Sending(0);
            return s.Finish();
        }
        const std::string_view r = link.Record();
        // The length and the marker are both tested before parsing, and the else branch uses the
        // length again to say which of the two was wrong.
        if (n == Pwc_Header_Length && r.substr(0, 3) == "@tn") {
            header = Parse_Pwc_Header(r);
            if (!header) link.Add(" PWC Header date or time not valid ");
        } else {
            link.Add(n == Pwc_Header_Length ? " No @tn PWC Header " : " PWC Header count not 34 ");
        }
    }
    if (!header) {
        link.Box(" Problem establishing start of communication");
        link.Box("Did not get a PWC Header");
        s.d.Problem = "Did not get a PWC Header";
        return s.Finish();
    }
    // From here on a silence is told as a broken transfer, and File_Topnav_Download no longer
    // takes the result for one without a flight.
    s.d.Header = true;
    s.Clear_List();
    link.Add("SW Version " + header->Version);
    link.Add(" Serial Number " + Format_Long(header->Serial));
    link.Add(" Date " + Format_General_Date(Date_Only(header->Start)));
    link.Add(" Time " + Format_Date_Time(header->Start, "hh:nn:ss"));
    link.Add(Format_General_Date(header->Start));
    link.Add(" Number of records " + Format_Long(header->Records));

    // The first 20 characters are text; the length is given because the bytes after them need not
    // be.
    constexpr std::array record_shape{Known_Length{"", Pwc_Record_Length, 20}};
    for (Long index = 1; index <= header->Records; ++index) {
        const int n = s.Read(record_shape);
        std::optional<Pwc_Record> rec;
        // Each failure in this chain sets its reason and falls out to the two closing lines below.
        // Only a record that was added reaches the continue.
        if (n < 0 && s.Silent()) {
            s.Stopped_Sending(s.track.Lines());
        } else if (n != Pwc_Record_Length) {
            s.Cut_Short(" PWC Data count not 24 ");
        } else if (!(rec = Parse_Pwc_Record(link.Record()))) {
            s.Cut_Short(Corrupt("PWC", index));
        } else if (rec->Number + 1 != index) {
            // The index counts from 1 and the instrument from 0, so the fifth record has to carry
            // number 4. A lost or repeated record ends the download, because the number also gives
            // the fix its time.
            s.Cut_Short(" out of sequence ");
        } else {
            const Date_Time t = Pwc_Serial_Fix_Time(*header, rec->Number);
            if (!s.Add_Fix(t, rec->Fix)) {
                s.Cut_Short(Corrupt("PWC", index));
            } else {
                link.Add(" Record Number " + Format_Long(rec->Number) + " NS Latitude " +
                         Format_Double(rec->Fix.Lat) + " EW Longitude " +
                         Format_Double(rec->Fix.Lon));
                link.Add(" Altitude " + Format_Long(rec->Fix.Altitude) + " Date " +
                         Format_Date_Time(t, "dd/MMM/yyyy") + " Time " +
                         Format_Date_Time(t, "hh:nn:ss"));
                // The one way on to the next record; without it a good record would run into the
                // error exit below.
                continue;
            }
        }
        link.Add(" End of records or error reading ");
        return s.Finish();
    }
    // Reached only when the loop has taken in the full number of records that the header promised.
    s.d.Complete = true;
    return s.Finish();
}

// The header gives no record count to go by, so the download runs until the instrument sends @EOF.
// Time and fix records come mixed, and each fix gets its time from the time record before it.
Topnav_Download Download_Tnc_Track(Topnav_Link& link, const Topnav_Download_Settings& settings) {
    Session s(link, settings, Topnav_Format::TNC, "TN_TNC_DOWNLOAD", "tntrk.csv");
    if (!s.Open(false)) return s.Finish();
    const Integer added = s.Added_Hours();

    const auto header =
        Read_Header(s, {"TNC", "@TN", Tnc_Header_Length, 3, "Did not get a TNC Header"},
                    [added](std::string_view r) { return Parse_Tnc_Header(r, added); });
    if (!header) return s.Finish();
    s.d.Header = true;
    // The header's own record is still the link's latest, because Read_Header stops reading once
    // it has one. The raw date fields have to be taken before the next read.
    const std::string_view h = link.Record();
    s.Clear_List();
    link.Add("SW Version " + header->Version);
    link.Add(" Serial Number " + Format_Long(header->Serial));
    link.Add(" Date " + std::string(Get_Record_Text(h, 16, 2)) + "-" +
             std::string(Get_Record_Text(h, 18, 2)) + "-" + std::string(Get_Record_Text(h, 20, 2)));
    link.Add(" Takeoff Time " + Format_Date_Time(header->Takeoff, "hh:nn"));
    // The landing hour is shifted by the same hours as the parsed takeoff, so that the two times
    // listed can be compared.
    link.Add("Landed " + Adjust_Topnav_Hour(header->Landing_Hour, added) + ":" +
             Format_Pattern(header->Landing_Minute, "00"));
    link.Add("Takeoff location " + header->Location);
    link.Add(" TimeZone offset used by ATN is " + Format_Long(header->Zone));
    link.Add(" Date " + Format_General_Date(Date_Only(header->Takeoff)));
    link.Add(" Time " + Format_Date_Time(header->Takeoff, "hh:nn:ss"));

    // Takes the same added hours as the header did. With different values the fixes would be
    // shifted against the takeoff time.
    Tnc_Times times(*header, added);
    // Time, fix and end records alike begin with six characters of text.
    constexpr std::array data_shape{Known_Length{"", 0, 6}};
    for (Long records = 0;; ++records) {
        // Bounds the loop should the end mark never come. Time records count towards the limit as
        // well as fixes.
        if (records >= Tnc_Max_Records) {
            s.Cut_Short(" Stopped after " + Format_Long(records) +
                        " records without @EOF: more than any flight");
            return s.Finish();
        }
        const int n = s.Read(data_shape);
        const std::string_view r = link.Record();
        if (n < 0 && s.Silent()) {
            s.Stopped_Sending(s.track.Lines());
            return s.Finish();
        }
        // The length alone tells the three kinds of record apart, so an end record of the right
        // length is still checked for its text.
        if (n == Tnc_End_Length) {
            if (r.substr(0, 4) != "@EOF") {
                s.Cut_Short(" No @EOF at end of data ");
                return s.Finish();
            }
            link.Add(" End of TNC data ");
            s.Label1(" End of TNC Data ");
            // Only the end mark makes the download complete. The other exits of this loop leave it
            // cut short.
            s.d.Complete = true;
            return s.Finish();
        }
        if (n == Tnc_Time_Length) {
            const auto t = Parse_Tnc_Time(r);
            if (!t) {
                // The number given is that of the next fix due, since time records are not
                // counted: after 30 fixes a bad time record is reported as 31.
                s.Cut_Short(Corrupt("TNC time", s.track.Lines() + 1));
                return s.Finish();
            }
            // Sets the clock for the fixes that follow. No track line is written for a time
            // record.
            const Date_Time at = times.Time_Record(*t);
            const std::string stamp = Format_Date_Time(at, "hh:nn:ss");
            link.Add(" TNC Time and Wind ");
            link.Add(" Time stamp " + stamp);
            link.Add(Format_General_Date(at) + " " + Format_General_Date(at));
            link.Add("Time stamp " + stamp);
            s.Label1("Time stamp " + stamp);
            continue;
        }
        if (n == Tnc_Fix_Length) {
            const auto fix = Parse_Tnc_Fix(r);
            const Date_Time at = times.Next_Fix();
            // The fix is tested first, so an empty one is never passed on. A time that does not
            // fit is reported in the same way as a record that cannot be parsed.
            if (!fix || !s.Add_Fix(at, *fix)) {
                s.Cut_Short(Corrupt("TNC fix", s.track.Lines() + 1));
                return s.Finish();
            }
            const std::string shown = Degrees_Text(fix->Lat, false) + " " +
                                      Degrees_Text(fix->Lon, true) + " " + " Altitude " +
                                      Format_Long(fix->Altitude);
            // The fix has already been added, so the line count is its own number, starting from
            // 1.
            link.Add(" TNC Flight data " + Format_Long(s.track.Lines()) + "  " +
                     Format_General_Date(at) + " " + shown);
            s.Label2(Format_Long(s.track.Lines()) + " " + shown);
            continue;
        }
        // Also catches read errors other than silence, whose negative count matches none of the
        // lengths.
        s.Cut_Short(" TNC Record byte count not 16, 32 or 6  ");
        return s.Finish();
    }
}

// Works like the PWC download, by the count in the header, but each record brings its own offset
// in seconds from the start.
Topnav_Download Download_Mxp_Track(Topnav_Link& link, const Topnav_Download_Settings& settings) {
    Session s(link, settings, Topnav_Format::MXP, "TN_MXP_DOWNLOAD", "mxptrk.csv");
    if (!s.Open(false)) return s.Finish();
    const Integer added = s.Added_Hours();

    const auto header =
        Read_Header(s, {"MXP", "@", Mxp_Header_Length, 1, "Did not get an MXP Header"},
                    [added](std::string_view r) { return Parse_Mxp_Header(r, added); });
    if (!header) return s.Finish();
    s.d.Header = true;
    const std::string_view h = link.Record();
    auto text = [&h](int start, int count) {
        return std::string(Get_Record_Text(h, start, count));
    };
    s.Clear_List();
    link.Add("SW Version " + header->Version);
    link.Add(" Serial Number " + Format_Long(header->Serial));
    link.Add(" Date 20" + text(14, 2) + "-" + text(16, 2) + "-" + text(18, 2));
    // Shows the takeoff as it stands in the record. The local time listed further down is the
    // parsed start, with the added hours worked in.
    link.Add(" UTC Takeoff Time " + text(20, 2) + ":" + text(22, 2) + ":" + text(24, 2));
    link.Add(" Trackpoints " + Format_Long(header->Count));
    link.Add(" Time Interval " + Format_Long(header->Interval));
    link.Add(" Date " + Format_General_Date(Date_Only(header->Start)));
    link.Add(" local Time " + Format_Date_Time(header->Start, "hh:nn:ss"));
    link.Add(Format_General_Date(header->Start));

    // Eight characters of text lead the record; the bytes after them need not be text, so the
    // length has to be known beforehand.
    constexpr std::array record_shape{Known_Length{"", Mxp_Record_Length, 8}};
    for (Long index = 1; index <= header->Count; ++index) {
        const int n = s.Read(record_shape);
        std::optional<Mxp_Record> rec;
        if (n < 0 && s.Silent()) {
            s.Stopped_Sending(s.track.Lines());
            return s.Finish();
        }
        if (n != Mxp_Record_Length) {
            s.Cut_Short(" MXP Data count not 30 ");
            return s.Finish();
        }
        rec = Parse_Mxp_Record(link.Record());
        // The time is the start plus the record's offset: 12:00:00 with an offset of 90 gives
        // 12:01:30. The empty time for a bad record is not used, because the next test stops on
        // the missing record first.
        const Date_Time at = rec ? Add_Seconds(header->Start, rec->Offset) : Date_Time{};
        if (!rec || !s.Add_Fix(at, rec->Fix)) {
            s.Cut_Short(Corrupt("MXP", index));
            return s.Finish();
        }
        const std::string shown = Degrees_Text(rec->Fix.Lat, false) + " " +
                                  Degrees_Text(rec->Fix.Lon, true) + " " + " Altitude " +
                                  Format_Long(rec->Fix.Altitude);
        link.Add(Format_Long(rec->Number) + " " + Format_General_Date(at) + " " + " " + shown);
        s.Label2(Format_Long(rec->Number) + " " + Format_General_Date(at) + " " + shown);
    }
    // Reached once all the records counted in the header are in, and at once when that count is 0.
    s.d.Complete = true;
    return s.Finish();
}

Topnav_Download Run_Topnav_Download(Topnav_Format format, Topnav_Link& link,
                                    const Topnav_Download_Settings& settings) {
    switch (format) {
    case Topnav_Format::TNC:
        return Download_Tnc_Track(link, settings);
    case Topnav_Format::MXP:
        return Download_Mxp_Track(link, settings);
    // PWC and any value without a case of its own end up here, so a new format needs a case above.
    default:
        return Download_Pwc_Track(link, settings);
    }
}

bool File_Topnav_Download(Program_State& state, const Services& services,
                          const Topnav_Download& d) {
    // Cleared before the tests, so a download that is not filed also leaves no pilot number behind
    // from an earlier flight.
    state.Current_Pilot.Pilot_Number = 0;
    // Returns without a message: there is either no task to file into or no flight that was begun.
    if (state.Task_Loaded != True_Flag || !d.Header) return false;
    // A partial download is refused outright, whereas the file converters ask the operator. The
    // message names the file, so that the fixes read can still be found.
    if (!d.Complete) {
        if (services.prompter)
            services.prompter->Message_Box(" The download was cut short (" + d.Problem +
                                           "): it was not filed.\r\n " + Format_Long(d.Fixes) +
                                           " fixes read are in\r\n " + d.Track_File_Path);
        return false;
    }
    // The store only asks whether there are points; a longer flight is
    // filed whole all the same, line by line.
    const auto points = static_cast<Integer>(std::min<Long>(d.Fixes, 32767));
    return Store_Pilot_Files(state, services, d.Source_Tag, d.Track_File_Path, points, "");
}

} // namespace qv::aircotec
