#include "message/header_address.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.hpp"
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
        {"To", "\x01only", "\x01onlyTo: x@y\r\n"},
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
        insertAddress(editor, c.field, "Erika Muster", "x@y");
        EXPECT_EQ(text(), c.expected) << c.field << " " << c.text;
    }
}

// A draft whose recipients its mail program keeps elsewhere: the address goes where the user
// writes.
TEST_F(HeaderAddress, WithoutHeaderLinesOrBlockItGoesToTheCursorWithTheName) {
    const struct {
        const char* field;
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"To", "Erika Muster", "Hallo |body", "Hallo Erika Muster <x@y>|body"},
        {"Cc", "Muster, Erika", "|", "\"Muster, Erika\" <x@y>|"},
        {"To", "", "a|", "ax@y|"},
        {"Cc", "Erika", "Hallo: wie geht's\r\n\r\nText|",
         "Hallo: wie geht's\r\n\r\nTextErika <x@y>|"},
    };
    for (const auto& c : cases) {
        test::loadMarked(editor, c.text);
        insertAddress(editor, c.field, c.name, "x@y");
        EXPECT_EQ(test::markedText(editor), c.expected) << c.field << " " << c.text;
    }
}

}  // namespace
}  // namespace pelto
