// Drafts in an 8-bit character set, as Latin-1 locales, older news setups and Windows write them:
// shown right, edited, saved in their set.
#include <gtest/gtest.h>

#include <string>

#include "mail_directory.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

TEST_F(MailDirectory, AWindows1252DraftIsEditedAndSavedInItsSet) {
    const std::string draft =
        "> \x84Sch\xF6ne Gr\xFC\xDF"
        "e\x93 kostet 5 \x80\n\n";
    write(draft);
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("> „Schöne Grüße“ kostet 5 €")) << s.screenText();
    EXPECT_TRUE(s.waitForText("CP1252 LF")) << s.screenText();
    s.send(ctrlPgDn);
    // The snowman has no place in the set and no stand-in: the bell, nothing typed.
    s.send("Gr\u00fc\u00dfe, \u20ac \u201egern\u201c \u2603!");
    ASSERT_TRUE(s.waitForText("Grüße, € „gern“ !")) << s.screenText();
    s.send(f2);
    // The set carries its umlauts: closing asks nothing.
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), draft +
                                                 "Gr\xFC\xDF"
                                                 "e, \x80 \x84gern\x93 !");
}

TEST_F(MailDirectory, TheCharsetOptionReadsAShortDraftInTheSetNamed) {
    write("\xFC\n");
    PtySession s(PELTO_BINARY, {"--charset=ISO-8859-15", "message.txt"});
    ASSERT_TRUE(s.waitForText("ISO-8859-15 LF")) << s.screenText();
    EXPECT_TRUE(s.waitForText("ü")) << s.screenText();
    s.send("\u20ac");
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), "\xA4\xFC\n");
}

}  // namespace
}  // namespace pelto::e2e
