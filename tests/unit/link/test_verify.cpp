// Comparing the programmed image with the chip read back, and the texts of the outcome.
#include "link/verify.h"

#include "data/data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A file image and a chip image that start out equal. The values a * 7 + 3 change from byte to
// byte (03, 0A, 11, ...), so a comparison that slips by one address would show. Each test then
// plants its own differences.
struct Images {
    uint8_t file[kImageSize];
    uint8_t chip[kImageSize];
    Images() {
        for (int a = 0; a < kImageSize; ++a) file[a] = static_cast<uint8_t>(a * 7 + 3);
        std::memcpy(chip, file, sizeof chip);
    }
};

TEST(Verify, EqualImagesVerifyOk) {
    Images im;
    const VerifyResult r = compareImages(im.file, im.chip);
    EXPECT_TRUE(r.equal);
    EXPECT_EQ(r.differing, 0u);
    EXPECT_EQ(verifyText(r, Z273), "Verify OK: 2048 bytes");
    EXPECT_EQ(programVerifyText(r, Z273), "Programming Complete!\nVerify OK: 2048 bytes");
    EXPECT_EQ(verifyLogResult(r), "verify ok");
}

TEST(Verify, FirstDifferenceWithCountsFieldAndNotProgrammedHint) {
    Images im;
    im.file[0x1A4] = 0x3C;
    im.chip[0x1A4] = 0xFF;  // bits still 1 where the file has 0
    // Ten bytes, 0x1A5 to 0x1AE. With 0x1A4 before them and 0x1B0 after, 12 bytes differ although
    // the span covers 13, because 0x1AF stays equal: the count cannot be had from first and last.
    for (unsigned a = 0x1A5; a <= 0x1AE; ++a) {
        im.file[a] = 0x00;
        im.chip[a] = 0x01;
    }
    im.file[0x1B0] = 0x00;
    im.chip[0x1B0] = 0x80;
    const VerifyResult r = compareImages(im.file, im.chip);
    ASSERT_FALSE(r.equal);
    EXPECT_EQ(r.first, 0x1A4u);
    EXPECT_EQ(r.last, 0x1B0u);
    EXPECT_EQ(r.expected, 0x3C);
    EXPECT_EQ(r.found, 0xFF);
    // Each planted pair has the chip at 1 where the file has 0 (3C/FF, 00/01, 00/80) and nowhere
    // the reverse, which is what keeps the hint from being NotBlank.
    EXPECT_EQ(r.hint, VerifyHint::NotProgrammed);
    const std::string expectedText =
        "Verify FAILED at 0x01A4: file 3C, chip FF\n"
        "12 bytes differ, 0x01A4 to 0x01B0\nscan list B slot 42";
    EXPECT_EQ(verifyText(r, Z273), expectedText) << "a chip compared alone gets no advice";
    EXPECT_EQ(programVerifyText(r, Z273),
              expectedText + "\nnot programmed: the chip may be weak; program it again or use another chip")
        << "a failed verify never says complete";
    EXPECT_EQ(verifyLogResult(r), "verify failed at 0x01A4");
    // The same result with another radio type: the name of the field comes from the type passed
    // here, not from the result.
    EXPECT_NE(programVerifyText(r, RT85).find("\nunused\n"), std::string::npos) << "named for the radio type";
}

TEST(Verify, CountsEveryDifferingByte) {
    Images im;
    // XOR with 1 changes a byte whatever the pattern put there. 2047 is the last byte of the
    // image, so a loop that stopped one short would count 3.
    for (int a : {5, 6, 100, 2047}) im.chip[a] ^= 0x01;
    const VerifyResult r = compareImages(im.file, im.chip);
    EXPECT_EQ(r.differing, 4u);
    EXPECT_EQ(r.first, 5u);
    EXPECT_EQ(r.last, 2047u);
}

// A 0 where the file has 1 anywhere means the chip must be erased, whatever the first byte shows.
TEST(Verify, AZeroWhereTheFileHasOneAsksForErasing) {
    // The bits the chip lacks are 0xFF & ~0x40 = 0xBF in the first case and 0x12 & ~0x02 = 0x10 in
    // the second, so a single missing bit must be enough.
    const struct {
        unsigned address;
        uint8_t file, chip;
    } cases[] = {{0x410, 0xFF, 0x40}, {0x010, 0x12, 0x02}};
    for (const auto& c : cases) {
        Images im;
        im.file[0] = 0x00;
        im.chip[0] = 0x01;  // the first difference alone would say "not programmed"
        im.file[c.address] = c.file;
        im.chip[c.address] = c.chip;
        const VerifyResult r = compareImages(im.file, im.chip);
        EXPECT_EQ(r.hint, VerifyHint::NotBlank);
        const std::string difference =
            "Verify FAILED at 0x0000: file 00, chip 01\n2 bytes differ, 0x0000 to " +
            std::string(c.address == 0x410 ? "0x0410" : "0x0010") + "\nscan list A slot 1";
        EXPECT_EQ(programVerifyText(r, Z273), difference + "\nthe chip was not blank: erase it first");
        EXPECT_EQ(verifyText(r, Z273), difference);
    }
}

TEST(Verify, OneDifferingByteSaysSo) {
    Images im;
    im.file[0x5F3] = 0x12;
    // 0x12 against 0x13 leaves one bit at 1. With one differing byte the text has no address
    // range, since first and last are the same.
    im.chip[0x5F3] = 0x13;
    EXPECT_EQ(programVerifyText(compareImages(im.file, im.chip), Z273),
              "Verify FAILED at 0x05F3: file 12, chip 13\n1 byte differs\nheading serial number\n"
              "not programmed: the chip may be weak; program it again or use another chip");
}

TEST(Verify, AnUnfinishedReadBackIsNeverASuccess) {
    // The flag adds the line about finished programming; the reason is passed through unchanged in
    // both forms.
    EXPECT_EQ(verifyNotDoneText("Problem Reading EPROM", true),
              "Programming Complete!\nVerify not done: Problem Reading EPROM");
    EXPECT_EQ(verifyNotDoneText("Error at 0x1f0", false), "Verify not done: Error at 0x1f0");
}

}  // namespace
