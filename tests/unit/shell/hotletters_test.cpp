#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/hotletters.h"

namespace {

using Texts = std::vector<std::string>;

TEST(HotLetters, LetterOfATildeText) {
    EXPECT_EQ(hotLetterOf("~O~K"), 'o');
    EXPECT_EQ(hotLetterOf("Cen~T~er Freq"), 't');
    EXPECT_EQ(hotLetterOf("Cancel"), '\0');
    EXPECT_EQ(hotLetterOf("~"), '\0');
    EXPECT_EQ(plainText("TX A~u~x"), "TX Aux");
}

TEST(HotLetters, TheFirstControlKeepsASharedLetterTheOthersLoseTheirMarks) {
    // The scan entry dialog: Cancel comes before the Channel label.
    EXPECT_EQ(claimHotLetters({"~N~ext", "~P~revious", "~O~K", "~C~ancel", "~C~hannel"}),
              (Texts{"~N~ext", "~P~revious", "~O~K", "~C~ancel", "Channel"}));
    // Case does not count; texts without a letter are left alone.
    EXPECT_EQ(claimHotLetters({"Interval ~B~", "Cancel", "~b~usy Channel Lockout", "~B~and"}),
              (Texts{"Interval ~B~", "Cancel", "busy Channel Lockout", "Band"}));
}

}  // namespace
