/*
 * Tests stampHeading(), which writes new heading fields into a copy of a saved image and returns
 * it with problems and warnings. The stamp lists serial number, model number, customer 1, customer
 * 2 and date; a field given as {} keeps the image's value. A problem leaves the returned image
 * empty, while a warning does not. The images come from DT_EncodeImage(), which reads the global
 * model, so a test sets up the model before encoding and can change it freely afterwards.
 */
#include <cstring>
#include <string>
#include <vector>

#include "rules/stamp.h"
#include "rules/support.h"

namespace {

class Stamp : public CoreTest {
protected:
    // A saved Z-273 image of band 2, modifier 2 with one channel and a full heading.
    std::vector<uint8_t> baseImage() {
        setChannel(0, 147.0125, 71.9, 147.0125, 0);
        std::strcpy(storeHeading.modelNo, "12");
        std::strcpy(storeHeading.serialNo, "777");
        std::strcpy(storeHeading.cust1No, "5");
        std::strcpy(storeHeading.cust2No, "66");
        std::strcpy(storeHeading.day, "5");
        std::strcpy(storeHeading.month, "3");
        std::strcpy(storeHeading.year, "7");
        std::vector<uint8_t> image(kImageSize);
        // A nonfatal check, because a fatal one cannot be used in a function that returns a value.
        EXPECT_TRUE(DT_EncodeImage(image.data()));
        return image;
    }
};

TEST_F(Stamp, EachFieldLandsInItsNibblesAndTheOthersKeepTheImagesValues) {
    const std::vector<uint8_t> base = baseImage();
    struct Case {
        HeadingStamp stamp;
        std::vector<int> offsets;
        std::vector<uint8_t> bytes;
    };
    // Digits are packed two to a byte and aligned to the right with leading zeros: "1004a" fills
    // four bytes as 00 01 00 4A. The date is typed day, month, year but stored month first, so
    // 31-12-24 becomes 12 31 24.
    const Case cases[] = {
        {{"1004a", {}, {}, {}, {}}, {0x5F2, 0x5F3, 0x5F4, 0x5F5}, {0x00, 0x01, 0x00, 0x4A}},
        {{"", {}, {}, {}, {}}, {0x5F2, 0x5F3, 0x5F4, 0x5F5}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {{{}, "bee", {}, {}, {}}, {0x5F0, 0x5F1}, {0x0B, 0xEE}},
        {{{}, {}, "abc", {}, {}}, {0x5F6, 0x5F7}, {0x0A, 0xBC}},
        {{{}, {}, {}, "1234567", {}}, {0x5F8, 0x5F9, 0x5FA, 0x5FB}, {0x01, 0x23, 0x45, 0x67}},
        {{{}, {}, {}, {}, "31-12-24"}, {0x5FC, 0x5FD, 0x5FE}, {0x12, 0x31, 0x24}},
    };
    for (const Case& c : cases) {
        const StampedImage stamped = stampHeading(base.data(), Z273, c.stamp);
        // problems[0] is evaluated only when the check fails, that is, when the list has an
        // element.
        ASSERT_TRUE(stamped.problems.empty()) << stamped.problems[0];
        std::vector<uint8_t> expected = base;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) expected[c.offsets[i]] = c.bytes[i];
        // Comparing the whole image also catches a byte changed outside the stamped field.
        EXPECT_EQ(stamped.image, expected);
    }
}

TEST_F(Stamp, ANewModelNumberMarksTheHeadingPresent) {
    useBand(Z273, 2, 2);
    std::vector<uint8_t> base(kImageSize);
    ASSERT_TRUE(DT_EncodeImage(base.data()));
    // The premise of this test: without a model number the encoded image has 0xFF here.
    ASSERT_EQ(base[0x5FF], 0xFF);
    // The serial number is written, but the byte at 0x5FF stays 0xFF and a warning says the
    // heading will not be read back. Adding a model number below changes that byte and removes the
    // warning.
    const StampedImage unread = stampHeading(base.data(), Z273, HeadingStamp{"1", {}, {}, {}, {}});
    EXPECT_EQ(unread.image[0x5F5], 0x01);
    EXPECT_EQ(unread.image[0x5FF], 0xFF);
    EXPECT_EQ(unread.warnings,
              std::vector<std::string>{"no model number: the heading is written but never read back"});
    const StampedImage stamped = stampHeading(base.data(), Z273, HeadingStamp{"1", "2", {}, {}, {}});
    ASSERT_TRUE(stamped.problems.empty());
    EXPECT_TRUE(stamped.warnings.empty());
    EXPECT_EQ(stamped.image[0x5FF], 0x07);
    EXPECT_EQ(stamped.image[0x5F5], 0x01);
    EXPECT_EQ(stamped.image[0x5F1], 0x02);
}

TEST_F(Stamp, TheModelAndFileBufferStayAsTheyWere) {
    const std::vector<uint8_t> base = baseImage();
    // The model is moved away from the base image first. Had stamping left the decoded base in the
    // globals, the comparison below would show it.
    useBand(Z273, 0, 1);
    setChannel(3, 30.0, 0, 30.0, 0);
    std::memset(FileBuffer, 0x5A, sizeof FileBuffer);
    const ModelSnapshot before = DT_CaptureModel();
    ASSERT_FALSE(stampHeading(base.data(), Z273, HeadingStamp{"99", {}, {}, {}, {}}).image.empty());
    EXPECT_TRUE(DT_SameModel(before, DT_CaptureModel()));
    EXPECT_EQ(FileBuffer[100], 0x5A);
}

TEST_F(Stamp, TheHeadingEntrysRulesRefuseWithTheFieldAndTheReason) {
    struct Case {
        HeadingStamp stamp;
        std::vector<std::string> problems;
    };
    // Covers foreign digits, lengths and the form of the date; a date part may have two
    // characters, so a four-digit year is refused. When two fields are wrong, both are reported,
    // the model number before the serial number although the stamp holds them the other way round.
    const Case cases[] = {
        {{"12G4", {}, {}, {}, {}}, {"Incorrect Serial Number: 12G4: G is not a hexadecimal digit"}},
        {{"123456789", {}, {}, {}, {}}, {"Incorrect Serial Number: 123456789: 9 characters, at most 8"}},
        {{{}, "12345", {}, {}, {}}, {"Incorrect Model Number: 12345: 5 characters, at most 4"}},
        {{{}, {}, "1 2", {}, {}}, {"Incorrect Customer 1 Number: 1 2:   is not a hexadecimal digit"}},
        {{{}, {}, {}, "12345678", {}}, {"Incorrect Customer 2 Number: 12345678: 8 characters, at most 7"}},
        {{{}, {}, {}, {}, "5/3/07"}, {"Incorrect Date: 5/3/07 is not D-M-Y"}},
        {{{}, {}, {}, {}, "5-3-2007"}, {"Incorrect Date: 2007: 4 characters, at most 2"}},
        {{{}, {}, {}, {}, "5-x-07"}, {"Incorrect Date: x: x is not a hexadecimal digit"}},
        {{"Z", "Q", {}, {}, {}},
         {"Incorrect Model Number: Q: Q is not a hexadecimal digit",
          "Incorrect Serial Number: Z: Z is not a hexadecimal digit"}},
        {{"abcdef01", "", {}, {}, "1-1-99"}, {}},
    };
    const std::vector<uint8_t> base = baseImage();
    for (const Case& c : cases) {
        // The check can be used on its own and must give the same list as stamping, so a caller
        // may test the fields before it has an image.
        EXPECT_EQ(headingStampProblems(c.stamp), c.problems);
        const StampedImage stamped = stampHeading(base.data(), Z273, c.stamp);
        EXPECT_EQ(stamped.problems, c.problems);
        EXPECT_EQ(stamped.image.empty(), !c.problems.empty());
    }
}

TEST_F(Stamp, AnRt85ImageIsRefused) {
    useBand(RT85, 2, 4);
    std::vector<uint8_t> rt85(kImageSize);
    ASSERT_TRUE(DT_EncodeImage(rt85.data()));
    // Refused even though the stamp itself is valid.
    const StampedImage stamped = stampHeading(rt85.data(), RT85, HeadingStamp{"1", {}, {}, {}, {}});
    EXPECT_TRUE(stamped.image.empty());
    EXPECT_EQ(stamped.problems, std::vector<std::string>{"the RT 85 keeps no heading"});
    // A band code that only the RT 85 has: read as a Z-273, it decodes as an RT 85.
    std::vector<uint8_t> foreign(kImageSize, 0xFF);
    foreign[0x410] = 0x61;
    // The radio type passed in is not enough to decide: the type found by decoding counts as well,
    // and the refusal is the same.
    const StampedImage asZ273 = stampHeading(foreign.data(), Z273, HeadingStamp{"1", {}, {}, {}, {}});
    EXPECT_TRUE(asZ273.image.empty());
    EXPECT_EQ(asZ273.problems, std::vector<std::string>{"the RT 85 keeps no heading"});
}

}  // namespace
