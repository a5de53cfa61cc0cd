/*
 * Plays two devices at the far end of a serial line without any clock of its own: the caller
 * passes the time in microseconds with each call. For the Brauniger, received bytes gather until a
 * CR LF ends a sentence, which is checked and answered by queueing pieces of bytes with a due
 * time. Take_Due hands over the pieces that have fallen due, and Next_Due tells the caller when to
 * come back. The configured faults are applied while a reply is being queued, so they must be set
 * before the request arrives. The NMEA stream keeps no such queue and works out from the elapsed
 * time how many bytes to produce.
 */
#include "brauniger_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv::test {

namespace {

// Writes degrees and decimal minutes without a sign; the caller adds the hemisphere letter. With
// two degree digits 45.51 gives "4530.600", and with three 6.51 gives "00630.600".
std::string Field_Of(double degrees, int degree_digits) {
    const double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    double minutes = (a - whole) * 60.0;
    // Minutes this close to 60 would be printed as "60.000", so they are carried into the degrees:
    // 45.999995 is 59.9997 minutes and becomes "4600.000".
    if (minutes >= 59.9995) {
        minutes = 0;
        ++whole;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d%06.3f", degree_digits, whole, minutes);
    return buf;
}

// Cuts or fills to exactly n characters, which keeps the fields at fixed widths: "A01" with n = 6
// gets three spaces.
std::string Padded(const std::string& s, size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
}

bool Contains(const std::vector<int>& v, int n) {
    return std::find(v.begin(), v.end(), n) != v.end();
}

} // namespace

std::string Sim_Checksum(const std::string& body) {
    unsigned sum = 0;
    // Unsigned bytes keep the XOR within 0..255, so two digits are enough. "AB" gives 0x41 ^ 0x42
    // = "03", with its leading zero.
    for (unsigned char c : body)
        sum ^= c;
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", sum);
    return buf;
}

std::string Sim_Sentence(const std::string& body) {
    return "$" + body + "*" + Sim_Checksum(body) + "\r\n";
}

std::string Sim_Waypoint_Sentence(const Sim_Waypoint& w) {
    char alt[8];
    std::snprintf(alt, sizeof alt, "%04d", w.Altitude);
    return Sim_Sentence("PBRWPS," + Field_Of(w.Lat, 2) + "," + (w.Lat < 0 ? "S" : "N") + "," +
                        Field_Of(w.Lon, 3) + "," + (w.Lon < 0 ? "W" : "E") + "," +
                        Padded(w.Ident, 6) + "," + Padded(w.Name, 17) + "," + alt);
}

void Brauniger_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    Host_Bytes += bytes;
    in_ += bytes;
    size_t end;
    // One call may bring several sentences or part of one. An unfinished tail stays in in_ until
    // the next call completes it.
    while ((end = in_.find("\r\n")) != std::string::npos) {
        const std::string line = in_.substr(0, end);
        in_.erase(0, end + 2);
        Host_Sentence(line, now_us);
    }
}

void Brauniger_Simulator::Host_Sentence(const std::string& line, int64_t now_us) {
    Transcript.push_back("host " + line);
    const size_t star = line.rfind('*');
    // The empty test must come before line[0]. Exactly two characters have to follow the last
    // star, and they must be upper-case hex, as Sim_Checksum writes them.
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size() ||
        Sim_Checksum(line.substr(1, star - 1)) != line.substr(star + 1)) {
        Host_Errors.push_back(line);
        return;
    }
    const std::string body = line.substr(1, star - 1);
    // Uploads get no reply, and since they are handled before the Silent test they are recorded
    // even when the instrument is silent.
    if (body.rfind("PBRWPR,", 0) == 0) {
        Uploaded.push_back(line + "\r\n");
        Upload_Times.push_back(now_us);
        return;
    }
    if (Silent) return;
    // The running send time of this reply, which Reply moves on after each sentence. With the
    // default delays, three waypoints requested at 0 are due at 200000, 205000 and 210000.
    int64_t at = now_us + Reply_Delay_Us;
    if (!Noise.empty()) {
        out_.push_back({at, Noise});
    }
    if (body == "PBRWPS,") {
        for (const Sim_Waypoint& w : Waypoints) {
            const std::string s = Sim_Waypoint_Sentence(w);
            // Takes off the "$" in front and the star, two digits and CR LF behind, six characters
            // in all, because Reply frames the body again.
            Reply(s.substr(1, s.size() - 6), at);
        }
    } else if (body == "PBRIGC,") {
        Send_Flight(at);
    } else if (body == "PBRSNP,") {
        Reply(Serial_Answer, at);
    } else {
        // A well-formed sentence that is no known request is listed as an error too.
        Host_Errors.push_back(line);
    }
}

void Brauniger_Simulator::Reply(const std::string& body, int64_t& at_us) {
    Transcript.push_back("vario $" + body + "*" + Sim_Checksum(body));
    std::string s = Sim_Sentence(body);
    // The flight text doesn't pass through here, so it doesn't count towards the sentence numbers
    // used by Corrupt_Checksum and Split.
    const int n = replies_++;
    // The third character from the end is the last checksum digit. It becomes '1' if it was '0'
    // and '0' otherwise, so it is sure to differ.
    if (Contains(Corrupt_Checksum, n)) s[s.size() - 3] = s[s.size() - 3] == '0' ? '1' : '0';
    if (Contains(Split, n)) {
        const size_t half = s.size() / 2;
        out_.push_back({at_us, s.substr(0, half)});
        // The pause also delays the sentences that follow, as at_us belongs to the caller.
        at_us += Split_Pause_Us;
        out_.push_back({at_us, s.substr(half)});
    } else {
        out_.push_back({at_us, s});
    }
    at_us += Sentence_Gap_Us;
}

// The whole text is built first, then cut, then divided into timed chunks. Igc_Cut_At and
// Igc_Pause_At therefore count bytes as sent, after G lines are dropped and XOFF bytes added.
void Brauniger_Simulator::Send_Flight(int64_t at_us) {
    std::string text;
    size_t start = 0;
    while (start < Igc_Flight.size()) {
        size_t end = Igc_Flight.find('\n', start);
        // A last line without a line feed is still sent.
        end = end == std::string::npos ? Igc_Flight.size() : end + 1;
        const std::string line = Igc_Flight.substr(start, end - start);
        start = end;
        if (Igc_Without_G && line[0] == 'G') continue;
        if (Igc_Xoff) text += '\x13';
        text += line;
    }
    if (Igc_Cut_At && *Igc_Cut_At < text.size()) text.resize(*Igc_Cut_At);
    Transcript.push_back("vario IGC " + std::to_string(text.size()) + " bytes");
    // 57600 baud, 10 bits a byte.
    const double byte_us = Igc_Paced ? 10 * 1e6 / 57600 : 0.0;
    size_t sent = 0;
    double at = static_cast<double>(at_us);
    while (sent < text.size()) {
        size_t n = std::min(Igc_Chunk, text.size() - sent);
        // Ends a chunk exactly at the pause, so that the next round finds sent equal to it. With
        // chunks of 64 and a pause at 100, the pieces are 64 and 36 bytes, then the pause, then 64
        // again.
        if (Igc_Pause_At && sent < *Igc_Pause_At && sent + n > *Igc_Pause_At)
            n = *Igc_Pause_At - sent;
        if (Igc_Pause_At && sent == *Igc_Pause_At) at += static_cast<double>(Igc_Pause_Us);
        // A chunk is due when its last byte would have arrived. Keeping the time as a double saves
        // the fractions from chunk to chunk.
        at += byte_us * static_cast<double>(n);
        out_.push_back({static_cast<int64_t>(at), text.substr(sent, n)});
        sent += n;
    }
}

std::string Brauniger_Simulator::Take_Due(int64_t now_us) {
    std::string due;
    // Looks at the front alone, so bytes leave in the order they were queued, even if a later
    // entry has an earlier time.
    while (!out_.empty() && out_.front().Due <= now_us) {
        due += out_.front().Bytes;
        out_.pop_front();
    }
    return due;
}

std::optional<int64_t> Brauniger_Simulator::Next_Due() const {
    if (out_.empty()) return std::nullopt;
    return out_.front().Due;
}

void Nmea_Stream_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    Host_Bytes += bytes;
    if (t0_ < 0) t0_ = now_us;
}

std::string Nmea_Stream_Simulator::Take_Due(int64_t now_us) {
    // The stream's time starts at the first call of Receive or Take_Due, whichever comes first.
    if (t0_ < 0) t0_ = now_us;
    if (Off) return "";
    // The total the line could have carried since the start, in whole bytes: 1000 microseconds at
    // 57600 baud make 5. The loop below produces the difference from Sent.
    const auto due = static_cast<int64_t>(static_cast<double>(now_us - t0_) / byte_us_);
    std::string out;
    while (Sent < due) {
        if (pending_.empty()) {
            // Seconds of the day counted from 11:00:00, one a sentence: number 75 is stamped
            // 110115.
            const int t = 11 * 3600 + sentence_++;
            char body[96];
            std::snprintf(body, sizeof body,
                          "GPRMC,%02d%02d%02d,A,4530.600,N,00630.600,E,012.5,087.0,150726,,",
                          t / 3600 % 24, t / 60 % 60, t % 60);
            pending_ = Sim_Sentence(body);
            if (Without_Dollar) pending_[0] = '#';
        }
        const auto n = static_cast<size_t>(
            std::min<int64_t>(due - Sent, static_cast<int64_t>(pending_.size())));
        out += pending_.substr(0, n);
        // The rest of a sentence cut off by the byte limit stays in pending_ and goes out first
        // next time.
        pending_.erase(0, n);
        Sent += static_cast<int64_t>(n);
    }
    return out;
}

std::optional<int64_t> Nmea_Stream_Simulator::Next_Due() const {
    if (Off) return std::nullopt;
    // Due at once, so that the caller comes to Take_Due, which starts the time.
    if (t0_ < 0) return 0;
    // When the next byte is complete, rounded up so that Take_Due finds it whole: the first at
    // 57600 baud is due after 174 microseconds, not 173.
    return t0_ + static_cast<int64_t>(std::ceil(byte_us_ * static_cast<double>(Sent + 1)));
}

} // namespace qv::test
