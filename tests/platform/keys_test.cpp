/*
 * Checks the mapping between characters and their Alt key codes in both directions; 0 answers for
 * a code that is no Alt letter or digit.
 */
#include "platform/keys.hpp"

#include <gtest/gtest.h>

namespace pelto {

TEST(Keys, AltCodesOfLettersAndDigitsRoundTrip) {
    EXPECT_EQ(kb::altCodeOf('x'), kb::altX);
    EXPECT_EQ(kb::altCodeOf('1'), kb::alt1);
    EXPECT_EQ(kb::altCodeOf('9'), kb::alt9);
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789"))
        EXPECT_EQ(kb::charOfAltCode(kb::altCodeOf(c)), c) << c;
    EXPECT_EQ(kb::charOfAltCode(kb::f1), 0);
    EXPECT_EQ(kb::charOfAltCode(0x1E61), 0);
}

}  // namespace pelto
