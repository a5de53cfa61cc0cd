// A Magellan receiver on the serial link, written from the wire format and
// not from QV's own link code: sentences "$<body>*hh" CR LF with hh the
// exclusive-or of the body's characters in upper-case hex. Commands come as
// "$PMGNCMD,<name>"; once HANDON has switched the handshake on (HANDON
// itself is not acknowledged), every sentence either way is acknowledged
// with "$PMGNCSM,<its hh>"; the host may acknowledge the receiver's replies
// to its commands too, which are taken without a word. A data
// sentence whose acknowledgement names another checksum is sent again at
// once, one that gets none is sent again after Resend_After_Us.
//
// It answers VERSION, TON, TOFF, TRACK,2 and WAYPOINT, takes HANDON and HANDOFF,
// takes the waypoints the host uploads, checks every sentence the host
// sends, keeps a transcript, and can corrupt a checksum, withhold an
// acknowledgement and stop in the middle of a transfer.
#pragma once

#include "simulated_instrument.h"

#include <deque>
#include <string>
#include <vector>

namespace qv::test {

// The simulator's own codec.
std::string Magellan_Sum(std::string_view body);
// "$" + body + "*" + sum + CR LF.
std::string Magellan_Sentence(std::string_view body);

class Magellan_Simulator : public Simulated_Instrument {
  public:
    // Bodies of the sentences the receiver holds ("PMGNTRK,4807.038,S,...").
    std::vector<std::string> Track;
    std::vector<std::string> Waypoints;
    std::string Version_Body = "PMGNVER,37,3.05,SPORTRAK";

    // Faults. Data sentences count from 0 in the order of the download
    // (the END sentence last); a repeat goes out sound unless Keep_Corrupting.
    int Corrupt_Data = -1;
    bool Keep_Corrupting = false;
    // Sends this data sentence twice in a row, as a receiver does that
    // found the host's answer late.
    int Send_Twice = -1;
    // Sends this many data sentences and then nothing more at all.
    int Stop_After_Data = -1;
    // The first host sentence that begins with this is ignored: neither
    // acknowledged nor acted on.
    std::string Withhold_Ack_Of;
    // With the handshake on, the download's first sentence goes out again
    // after each acknowledgement, without end.
    bool Endless = false;
    int64_t Reply_Delay_Us = 2000;
    int64_t Resend_After_Us = 1000000;

    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;

    // Every sentence either way, in order, without its CR LF:
    // "host $PMGNCMD,VERSION*28", "gps $PMGNVER,...*hh".
    std::vector<std::string> Transcript;
    // The host's sentences alone, and every byte it sent.
    std::vector<std::string> Host_Sentences;
    std::string Host_Bytes;
    // Host sentences that were not well formed or had a wrong checksum.
    std::vector<std::string> Host_Errors;
    // The bodies of the waypoints the host uploaded, in order.
    std::vector<std::string> Uploaded;
    bool Handshake = false;
    int Data_Sent = 0; // data sentences sent, repeats included
    // Host acknowledgements of the receiver's replies outside a download.
    int Acks_Outside_Downloads = 0;

  private:
    void Host_Sentence(const std::string& body, int64_t at);
    void Send(const std::string& wire, int64_t at);
    void Send_Data(int64_t at, bool repeat);
    void Start_Download(const std::vector<std::string>& bodies, int64_t at);

    std::string in_;
    struct Out {
        int64_t Due;
        std::string Bytes;
    };
    std::deque<Out> out_;
    // The download under way: its sentences, the one awaiting its
    // acknowledgement and when it goes out again without one.
    std::vector<std::string> download_;
    std::size_t next_ = 0;
    bool awaiting_ = false;
    int64_t resend_at_ = 0;
    int data_index_ = 0; // of the sentence awaiting, counted over the download
    bool withheld_ = false;
    std::string previous_sum_;
    bool stopped_ = false;
    std::vector<std::string> sent_sums_;
};

} // namespace qv::test
