/*
 * Checks that canonically equal spellings compose to one text, and which code points count as
 * affecting composition.
 */
#include "platform/canonical_text.hpp"

#include <gtest/gtest.h>

namespace pelto {
namespace {

TEST(CanonicalText, DecomposedAndComposedFormsComeOutEqual) {
    EXPECT_EQ(canonical::composed(U"Gru\u0308\u00DFe"), U"Grüße");
    EXPECT_EQ(canonical::composed(U"\u2126"), U"\u03A9");                // ohm sign
    EXPECT_EQ(canonical::composed(U"\u1100\u1161"), U"\uAC00");          // Hangul jamo
    // The dot below has the lower combining class (220 against 230), so it moves to the front.
    EXPECT_EQ(canonical::composed(U"q\u0307\u0323"), U"q\u0323\u0307");  // marks in order
    EXPECT_EQ(canonical::composed(U"日本"), U"日本");
    EXPECT_TRUE(canonical::affectsComposition(0x0308));
    EXPECT_TRUE(canonical::affectsComposition(0x1161));
    EXPECT_TRUE(canonical::affectsComposition(0x2126));
    EXPECT_FALSE(canonical::affectsComposition(U'日'));
    EXPECT_FALSE(canonical::affectsComposition(U'€'));
    // The base letter reports false; the mark after it reports true.
    EXPECT_FALSE(canonical::affectsComposition(U'u'));
}

}  // namespace
}  // namespace pelto
