/*
 * Escapes text byte by byte for the different kinds of document. Append_Entity holds the rules
 * they share, and each Append function deals with the bytes its own document treats differently,
 * then leaves the rest to it. The Append functions add to the end of out and keep what is there;
 * the functions that return a string start from an empty one.
 */
#include "xml_text.h"

#include <filesystem>

namespace qv {

namespace {

// Appends the entity of c and gives true, or gives false for a character
// that stands for itself.
bool Append_Entity(std::string& out, unsigned char c) {
    switch (c) {
    case '&':
        out += "&amp;";
        return true;
    case '<':
        out += "&lt;";
        return true;
    case '>':
        out += "&gt;";
        return true;
    case '"':
        out += "&quot;";
        return true;
    case '\'':
        out += "&apos;";
        return true;
    case '\t':
    case '\n':
    case '\r':
        // Caught here so that the default branch does not turn them into blanks; Append_XML_ASCII
        // handles them before it calls this function.
        return false;
    default:
        if (c < 0x20) {
            out += ' ';
            return true;
        }
        return false;
    }
}

} // namespace

void Append_XML_Latin1(std::string& out, std::string_view latin1) {
    for (const char ch : latin1) {
        if (!Append_Entity(out, static_cast<unsigned char>(ch))) out += ch;
    }
}

void Append_XML_UTF8(std::string& out, std::string_view latin1) {
    for (const char ch : latin1) {
        // Plain char may be signed, and a letter above 127 would then be negative and fail the
        // test below.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            // Two bytes are enough for every Latin-1 letter: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80
            // | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (!Append_Entity(out, c)) {
            out += ch;
        }
    }
}

void Append_XML_Path_UTF8(std::string& out, std::string_view path) {
    // The path's own encoding to UTF-8: the same bytes on Linux and macOS,
    // the ANSI code page's letters converted on Windows.
    const std::u8string utf8 = std::filesystem::path(path).u8string();
    for (const char8_t ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up are parts of finished UTF-8 sequences and must be copied unchanged.
        if (c >= 0x80 || !Append_Entity(out, c)) out += static_cast<char>(c);
    }
}

void Append_XML_ASCII(std::string& out, std::string_view latin1) {
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        // A Latin-1 byte has the same number as its Unicode character, so it can be written as it
        // is: 0xE9 becomes "&#233;" and a line feed "&#10;".
        if (c >= 0x80 || c == '\t' || c == '\n' || c == '\r') {
            out += "&#";
            out += std::to_string(c);
            out += ';';
        } else if (!Append_Entity(out, c)) {
            out += ch;
        }
    }
}

void Append_HTML(std::string& out, std::string_view latin1) {
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        // The apostrophe has to be tested before Append_Entity, which would write "&apos;".
        if (c >= 0x80 || c == '\'') {
            out += "&#";
            out += std::to_string(c);
            out += ';';
        } else if (!Append_Entity(out, c)) {
            out += ch;
        }
    }
}

std::string HTML_Text(std::string_view latin1) {
    std::string out;
    Append_HTML(out, latin1);
    return out;
}

// Takes a link that is not encoded yet: "%" is itself encoded, so "%20" would come out as "%2520".
std::string Percent_Encode_Link(std::string_view latin1) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: 0xE9 becomes
            // "%E9".
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string XML_Latin1(std::string_view latin1) {
    std::string out;
    Append_XML_Latin1(out, latin1);
    return out;
}

std::string XML_UTF8(std::string_view latin1) {
    std::string out;
    Append_XML_UTF8(out, latin1);
    return out;
}

std::string XML_ASCII(std::string_view latin1) {
    std::string out;
    Append_XML_ASCII(out, latin1);
    return out;
}

} // namespace qv
