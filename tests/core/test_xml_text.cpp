#include "core/xml_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace qv {
namespace {

// Every writer of XML, KML, GPX and HTML text escapes through these: a pilot
// called "Smith & Co" or a description "<lake>" must never make an unreadable
// file, in whichever encoding the document declares.
TEST(XmlText, EscapesLatin1TextForEachKindOfDocument) {
    struct Case {
        std::string In, Latin1, Utf8, Ascii;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"A&B", "A&amp;B", "A&amp;B", "A&amp;B"},
             {"say \"hi\" <now> 'x'", "say &quot;hi&quot; &lt;now&gt; &apos;x&apos;",
              "say &quot;hi&quot; &lt;now&gt; &apos;x&apos;",
              "say &quot;hi&quot; &lt;now&gt; &apos;x&apos;"},
             {"Caf\xe9 \xff", "Caf\xe9 \xff", "Caf\xc3\xa9 \xc3\xbf", "Caf&#233; &#255;"},
             {"a\tb\r\nc", "a\tb\r\nc", "a\tb\r\nc", "a&#9;b&#13;&#10;c"},
             {std::string("x\x01y\0z", 5), "x y z", "x y z", "x y z"}, // XML cannot hold them
             {"plain 1.5", "plain 1.5", "plain 1.5", "plain 1.5"},
         }) {
        EXPECT_EQ(XML_Latin1(c.In), c.Latin1) << c.In;
        EXPECT_EQ(XML_UTF8(c.In), c.Utf8) << c.In;
        EXPECT_EQ(XML_ASCII(c.In), c.Ascii) << c.In;
    }
}

// The web pages carry no encoding and are read by HTML parsers, which know
// no "&apos;"; their links name files whose names may hold blanks.
TEST(XmlText, EscapesHtmlTextAndPercentEncodesLinks) {
    EXPECT_EQ(HTML_Text("O'Neil & Zo\xe9 <b>"), "O&#39;Neil &amp; Zo&#233; &lt;b&gt;");
    EXPECT_EQ(Percent_Encode_Link("W&B1  .CSV"), "W%26B1%20%20.CSV");
    EXPECT_EQ(Percent_Encode_Link("TASK01/index.html"), "TASK01/index.html");
    EXPECT_EQ(Percent_Encode_Link("a\"b\xe9%~_-"), "a%22b%E9%25~_-");
}

} // namespace
} // namespace qv
