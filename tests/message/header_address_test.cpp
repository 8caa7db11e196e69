#include "message/header_address.hpp"

#include <gtest/gtest.h>

#include <string>

#include "message/message_text_fixture.hpp"

namespace pelto {
namespace {

using HeaderAddress = test::MessageTextFixture;

TEST_F(HeaderAddress, GoesIntoTheFieldOfTheHeaderBlockOrOnALineBehindTheHeaderLines) {
    const struct {
        const char* field;
        std::string text;
        std::string expected;
    } cases[] = {
        // Header lines marked with byte 1: a line of its own in front of the first other line.
        {"To",
         "\x01"
         "a\r\n\x01"
         "b\r\n\x01"
         "c\r\nbody",
         "\x01"
         "a\r\n\x01"
         "b\r\n\x01"
         "c\r\nTo: x@y\r\nbody"},
        {"To", "body", "To: x@y\r\nbody"},
        {"To", "", "To: x@y\r\n"},
        {"To", "\x01only", "\x01onlyTo: x@y\r\n"},
        {"Cc", "Hallo: wie geht's\r\n\r\nText", "Cc: x@y\r\nHallo: wie geht's\r\n\r\nText"},
        // A header block: the field takes the address.
        {"To", "To: a@b\r\nSubject: s\r\n\r\nText", "To: a@b, x@y\r\nSubject: s\r\n\r\nText"},
        {"To", "To: \r\nCc: \r\n\r\n", "To: x@y\r\nCc: \r\n\r\n"},
        {"To", "To:\r\n\r\n", "To: x@y\r\n\r\n"},
        {"To", "To: a@b, \r\n\r\n", "To: a@b, x@y\r\n\r\n"},
        {"To", "Subject: s\r\nto: a@b\r\n\r\n", "Subject: s\r\nto: a@b, x@y\r\n\r\n"},
        {"To", "To: a@b,\r\n c@d\r\nSubject: s\r\n\r\n",
         "To: a@b,\r\n c@d, x@y\r\nSubject: s\r\n\r\n"},
        {"Cc", "To: a@b\r\nCc: \r\nBcc: \r\n\r\n", "To: a@b\r\nCc: x@y\r\nBcc: \r\n\r\n"},
        {"Cc", "To: a@b\r\nCc: c@d\r\n\r\n", "To: a@b\r\nCc: c@d, x@y\r\n\r\n"},
        // A block without the field gets a line at its end.
        {"To", "Newsgroups: de.test\r\nSubject: s\r\n\r\nText",
         "Newsgroups: de.test\r\nSubject: s\r\nTo: x@y\r\n\r\nText"},
        {"Cc", "Subject: s", "Subject: s\r\nCc: x@y\r\n"},
    };
    for (const auto& c : cases) {
        setText(c.text);
        editor.autoIndent = true;
        insertAddress(editor, c.field, "x@y");
        EXPECT_EQ(text(), c.expected) << c.field << " " << c.text;
    }
}

}  // namespace
}  // namespace pelto
