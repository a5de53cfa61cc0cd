// Text that goes into XML documents (XML, KML, GPX and HTML files): one set
// of escaping helpers for every writer, so that a pilot called "Smith & Co"
// or a turnpoint described "<lake>" never makes an unreadable file.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The project's web address, named in every KML document and in the GPX
// metadata.
inline constexpr std::string_view Project_Web_Address = "https://github.com/qv-scoring/qv";

// Appends Latin-1 text for a document declared ISO-8859-1: "&", "<", ">",
// '"' and "'" become entities; control characters that XML 1.0 does not
// allow (all below a blank but tab, line feed and carriage return) become
// blanks. Element text and attribute values alike.
void Append_XML_Latin1(std::string& out, std::string_view latin1);
// The same for a document declared UTF-8: each Latin-1 letter above 127 is
// written as its two UTF-8 bytes.
void Append_XML_UTF8(std::string& out, std::string_view latin1);

// A path (the file system's bytes) or a name taken from one, for a document
// declared UTF-8: escaped the same way, its letters in UTF-8 as the file
// system spells them (not taken for Latin-1 and encoded a second time).
void Append_XML_Path_UTF8(std::string& out, std::string_view path);

// The same for a document without an encoding declaration (read as UTF-8):
// the letters above 127, and tab, line feed and carriage return, are written
// as character references, so that an attribute keeps its own line breaks
// instead of having them read back as blanks.
void Append_XML_ASCII(std::string& out, std::string_view latin1);

// The same for an HTML page: the pages carry no encoding, so the letters
// above 127 go as character references, and "'" as "&#39;" (HTML 4 has no
// "&apos;"). Text and attribute values alike.
void Append_HTML(std::string& out, std::string_view latin1);
std::string HTML_Text(std::string_view latin1);

// A relative link (a path with "/" separators) with every byte but the
// letters, digits, "-", ".", "_", "~" and "/" written as "%XX": a blank
// in a competition id becomes "%20", and the link needs no further
// escaping in an attribute.
std::string Percent_Encode_Link(std::string_view latin1);

std::string XML_Latin1(std::string_view latin1);
std::string XML_UTF8(std::string_view latin1);
std::string XML_ASCII(std::string_view latin1);

} // namespace qv
