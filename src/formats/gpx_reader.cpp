#include "gpx_reader.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "core/track_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Digits of a fixed width at text[at]; -1 when they are not all digits.
int Digits(std::string_view text, std::size_t at, std::size_t width) {
    if (at + width > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The element's name without a namespace prefix ("gpx:trk" is "trk").
std::string_view Local_Name(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node First_Child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && Local_Name(child) == name) return child;
    return {};
}

// Child elements of one name, in document order.
template <class F> void For_Children(const pugi::xml_node& node, std::string_view name, F f) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && Local_Name(child) == name) f(child);
}

std::optional<double> Attribute_Number(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    return Strict_Number(a.value());
}

// Line numbers of nodes met in document order, counted as the walk goes.
class Line_Counter {
  public:
    explicit Line_Counter(std::string_view text) : text_(text) {}
    Long Line_Of(const pugi::xml_node& node) {
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0) return line_;
        const auto to = std::min(static_cast<std::size_t>(offset), text_.size());
        if (to > at_) {
            line_ += static_cast<Long>(std::count(text_.begin() + at_, text_.begin() + to, '\n'));
            at_ = to;
        }
        return line_;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    Long line_ = 1;
};

const char* Point_Problem(const pugi::xml_node& point, Track_Line& fix) {
    const std::optional<double> lat = Attribute_Number(point, "lat");
    const std::optional<double> lon = Attribute_Number(point, "lon");
    if (!lat || !lon) return "a track point without a lat or lon number";
    if (*lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) return "a track point off the globe";
    const pugi::xml_node time = First_Child(point, "time");
    if (!time) return "a track point without a time";
    const std::optional<Long> seconds = Parse_GPX_Time(time.text().get());
    if (!seconds) return "a track point time that is no time";
    pugi::xml_node height = First_Child(point, "geoidheight");
    if (!height) height = First_Child(point, "ele");
    double altitude = 0;
    if (height) {
        const std::optional<double> h = Strict_Number(height.text().get());
        if (!h) return "a track point altitude that is no number";
        const std::optional<int16_t> whole = To_Integer(*h);
        if (!whole) return "a track point altitude beyond 32767 m";
        altitude = *whole;
    }
    fix.Lat = *lat;
    fix.Lon = *lon;
    fix.Fix_Time = *seconds;
    fix.Altitude = static_cast<Single>(altitude);
    return nullptr;
}

} // namespace

std::optional<Long> Parse_GPX_Time(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r'))
        text.remove_suffix(1);
    // yyyy-mm-ddThh:mm:ss
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
              second = Digits(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    static constexpr int Month_Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > Month_Days[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') { // fractions of a second: dropped
        ++at;
        const std::size_t digits = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == digits) return std::nullopt;
    }
    int64_t offset = 0; // seconds east of UTC
    if (at < text.size()) {
        const char zone = text[at];
        if ((zone == 'Z' || zone == 'z') && at + 1 == text.size()) {
            ++at;
        } else if (zone == '+' || zone == '-') {
            const int zh = Digits(text, at + 1, 2);
            std::size_t m = at + 3;
            if (m < text.size() && text[m] == ':') ++m;
            const int zm = Digits(text, m, 2);
            if (zh < 0 || zh > 14 || zm < 0 || zm > 59 || m + 2 != text.size()) return std::nullopt;
            offset = (zone == '+' ? 1 : -1) * (zh * 3600LL + zm * 60LL);
            at = text.size();
        } else {
            return std::nullopt;
        }
    }
    if (at != text.size()) return std::nullopt;
    const Date_Time utc =
        Add_Seconds(Make_Date(year, month, day, hour, minute, std::min(second, 59)),
                    (second == 60 ? 1 : 0) - offset);
    return Local_Date_To_Seconds(utc, 0);
}

Conversion_Result Read_GPX_Track(std::string_view document, const std::string& name,
                                 std::string& out, Message_List* list) {
    Conversion_Result result;
    pugi::xml_document doc;
    // parse_default holds no parse_doctype: a DTD is passed over unread and
    // an entity it declares is never expanded.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(document.data(), document.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        Long line =
            1 + static_cast<Long>(std::count(
                    document.begin(),
                    document.begin() +
                        std::min<std::size_t>(
                            static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0)),
                            document.size()),
                    '\n'));
        result.Problem = " " + name + " is no XML document (line " + Format_Long(line) + ": " +
                         parsed.description() + "): nothing written";
        return result;
    }
    const pugi::xml_node root = doc.document_element();
    if (Local_Name(root) != "gpx") {
        result.Problem = " XML file not starting with gpx: " + name + ", nothing written";
        return result;
    }
    Line_Counter lines(document);
    Track_Line fix;
    For_Children(root, "trk", [&](const pugi::xml_node& trk) {
        For_Children(trk, "trkseg", [&](const pugi::xml_node& segment) {
            int new_segment = 1;
            For_Children(segment, "trkpt", [&](const pugi::xml_node& point) {
                if (const char* problem = Point_Problem(point, fix)) {
                    Note_Skipped(result, name, lines.Line_Of(point), problem);
                    return;
                }
                fix.New_Segment = new_segment;
                new_segment = 0;
                Append_Track_Line(out, fix);
                ++result.Records;
                if (list)
                    list->Add(Format_Double(fix.Lat) + " " + Format_Double(fix.Lon) + " " +
                              Format_General_Date(Seconds_To_Local_Date(fix.Fix_Time, 0)));
            });
        });
    });
    return result;
}

Conversion_Result GPXtoCSV(const std::string& gpx_path, const std::string& track_path,
                           Message_List* list) {
    Conversion_Result result;
    const std::optional<std::string> text = Read_Source(gpx_path, result);
    if (!text) return result;
    std::string out;
    result = Read_GPX_Track(*text, gpx_path, out, list);
    Finish_Conversion(result, gpx_path, track_path, out, "track points");
    return result;
}

} // namespace qv
