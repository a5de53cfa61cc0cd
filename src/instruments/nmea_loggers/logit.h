// The Log_It data logger's operations, one for each button of its window.
// Each opens the port for itself and closes it at its end (the end command
// goes out first and last, so the logger is always left in its command
// state).
#pragma once

#include "logger_job.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {

inline constexpr Long Logit_Default_Baud = 38400;

// The three fields of the Log_It's identity sentence (1-based positions):
// B 23-31 the ID name (Comp_ID and three letters of the pilot's name),
// C 33-42 beginning with the ID options (the pilot number right-aligned in
// five, two blanks), DEF 54-72 shown only. Each cut or padded to width.
struct Logit_Identity {
    std::string B, C, DEF;
};
Logit_Identity Logit_Identity_Fields(const std::string& sentence);

// Reads the identity and, when its name begins with Comp_ID, takes the
// pilot number from it; false (pilot number unchanged) otherwise. answered
// (when given) says whether an identity came at all.
bool Identify_Logit_Pilot(Logger_Job& job, bool* answered = nullptr);

// "Score track from Log_It": the pilot from the identity, the first track
// into Work_Directory\logittrk.csv, and with a loaded task the pilot-file
// store and, once the track is filed, the exports after a download. A transfer
// that breaks off after its start is filed nowhere: the operator is told and
// the file keeps what arrived.
void Logit_Score_Track(Logger_Job& job);
// "Receive ID": shows the identity fields.
void Logit_Receive_ID(Logger_Job& job);
// "SendPilot ID to Log_It": asks for the pilot, writes the identity and
// reads it back; a logger that does not then hold it is reported.
void Logit_Send_Pilot_ID(Logger_Job& job);
// "Erase Flash": asks, erases, and says "Tracklog cleared" only when the
// logger's track memory is then found empty.
void Logit_Erase_Flash(Logger_Job& job);

// The path of the Log_It's track file in the work folder.
std::string Logit_Track_File(const Program_State& state);

// Says that a track transfer broke off and where its fixes are.
std::string Download_Broken_Message(const std::string& logger, const std::string& track_file);
// Says that a logger sent without end and was stopped.
std::string Download_Endless_Message(const std::string& logger);
// Says that the operator stopped a download.
std::string Download_Stopped_Message(const std::string& logger);
// Says that nothing answered on the port.
std::string No_Reply_Message(const std::string& logger, Integer port);

// The line in the window's list and the same in a message box.
void Tell_Operator(Logger_Job& job, const std::string& text, const std::string& title);

// What a $PMLR track download that has ended does next: a logger that
// never answered (or a port that did not open) is said and nothing else
// happens; otherwise the track file is written, and a file that could not
// be written, a transfer broken off or one without end is said and nothing
// filed. True when the track is to go to the pilot-file store. answered:
// the logger said something earlier in the same operation; also: further
// work files (path, content) written after the track file.
using Work_File_Texts = std::vector<std::pair<std::string, std::string>>;
bool Keep_Pmlr_Track(Logger_Job& job, const std::string& logger, const std::string& track_path,
                     const pmlr::Track_Download& d, bool answered = false,
                     const Work_File_Texts& also = {});

} // namespace qv
