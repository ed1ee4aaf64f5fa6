/*
 * Tests the checking and storing of the heading record, whose fields are short character arrays.
 * Texts are first packed into a record, which is then checked for characters that are not
 * hexadecimal digits, and enterHeading stores it in upper case if there were no warnings. Entry is
 * all or nothing: one bad character leaves the stored heading and both flags untouched. The last
 * tests cover a field without a terminator and the choice of the field that gets the focus.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "rules/headrules.h"

namespace {

struct HeadingTexts {
    const char* model;
    const char* serial;
    const char* cust1;
    const char* cust2;
    const char* day;
    const char* month;
    const char* year;
};

// N is deduced from the array, so one helper fits fields of different sizes. At most N - 1
// characters are copied and the last byte stays 0 from the memset; strncpy alone would not
// terminate a text that fills the field.
template <std::size_t N>
void putText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

HeadingRecord headingOf(const HeadingTexts& t) {
    // Starts uninitialised, so a field added to the record also needs its putText line here.
    HeadingRecord h;
    putText(h.modelNo, t.model);
    putText(h.serialNo, t.serial);
    putText(h.cust1No, t.cust1);
    putText(h.cust2No, t.cust2);
    putText(h.day, t.day);
    putText(h.month, t.month);
    putText(h.year, t.year);
    return h;
}

const HeadingTexts kValid{"12AB", "0000FFFF", "7", "1234567", "5", "3", "7"};

class HeadingEntry : public ::testing::Test {
protected:
    void SetUp() override {
        // Written directly rather than through enterHeading, so the flags below start from 0 and
        // show just the effect of the entry under test.
        storeHeading = headingOf(kValid);
        DataChanged = 0;
        updated = 0;
    }
};

using Warnings = std::vector<std::string>;

struct WarningCase {
    HeadingTexts entry;
    Warnings expected;
};

class HeadingWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(HeadingWarnings, OneWarningPerBadCharacterInCheckOrder) {
    // Comparing whole vectors checks the number of warnings and their order as well as the texts.
    EXPECT_EQ(headingWarnings(headingOf(GetParam().entry)), GetParam().expected);
}

// Empty fields pass, and spaces count as bad characters, so " 1 " gives two warnings. Day, month
// and year share one text: "3x", "1." and "zz" hold 1 + 1 + 2 bad characters and give four equal
// warnings.
INSTANTIATE_TEST_SUITE_P(
    Fields, HeadingWarnings,
    ::testing::Values(WarningCase{{"1a2b", "cafe0123", "F0f", "abcdef9", "12", "10", "99"}, {}},
                      WarningCase{{"", "", "", "", "", "", ""}, {}},
                      WarningCase{{"12G4", "", "", "", "", "", ""}, {"Incorrect Model Number"}},
                      WarningCase{{"", "12-4x", "", "", "", "", ""},
                                  {"Incorrect Serial Number", "Incorrect Serial Number"}},
                      WarningCase{{"", "", " 1 ", "", "", "", ""},
                                  {"Incorrect Customer 1 Number", "Incorrect Customer 1 Number"}},
                      WarningCase{{"", "", "", "g", "", "", ""}, {"Incorrect Customer 2 Number"}},
                      WarningCase{{"", "", "", "", "3x", "1.", "zz"},
                                  {"Incorrect Date", "Incorrect Date", "Incorrect Date", "Incorrect Date"}},
                      WarningCase{
                          {"Z", "Y", "X", "W", "V", "", ""},
                          {"Incorrect Model Number", "Incorrect Serial Number", "Incorrect Customer 1 Number",
                           "Incorrect Customer 2 Number", "Incorrect Date"}}));

TEST_F(HeadingEntry, AcceptedNumbersAreStoredInUpperCase) {
    // Date fields follow the same hexadecimal rule as the numbers, so the day "1f" is accepted and
    // stored as "1F"; no calendar check is applied.
    const Warnings warnings = enterHeading(headingOf({"1a2b", "abcd", "f", "e1", "1f", "3", "7"}));
    EXPECT_TRUE(warnings.empty());
    EXPECT_STREQ(storeHeading.modelNo, "1A2B");
    EXPECT_STREQ(storeHeading.serialNo, "ABCD");
    EXPECT_STREQ(storeHeading.cust1No, "F");
    EXPECT_STREQ(storeHeading.cust2No, "E1");
    EXPECT_STREQ(storeHeading.day, "1F");
    EXPECT_EQ(DataChanged, 1);
    EXPECT_EQ(updated, 1);
}

TEST_F(HeadingEntry, SameValuesInOtherCaseDoNotCountAsChange) {
    std::strcpy(storeHeading.modelNo, "1A2B");
    HeadingTexts same = kValid;
    // The comparison has to follow the conversion to upper case, otherwise "1a2b" against the
    // stored "1A2B" would set DataChanged.
    same.model = "1a2b";
    same.serial = "0000ffff";
    EXPECT_TRUE(enterHeading(headingOf(same)).empty());
    EXPECT_STREQ(storeHeading.modelNo, "1A2B");
    EXPECT_EQ(DataChanged, 0);
    EXPECT_EQ(updated, 1);
}

TEST_F(HeadingEntry, ADifferentDateCountsAsChange) {
    HeadingTexts entry = kValid;
    entry.year = "8";
    EXPECT_TRUE(enterHeading(headingOf(entry)).empty());
    EXPECT_STREQ(storeHeading.year, "8");
    EXPECT_EQ(DataChanged, 1);
}

TEST_F(HeadingEntry, RejectedEntryStoresNothing) {
    const HeadingRecord before = storeHeading;
    // The model "FFFF" is valid by itself but must not be stored, because the two Qs in the serial
    // number reject the whole record.
    HeadingTexts entry = {"FFFF", "12QQ", "1", "2", "9", "9", "9"};
    EXPECT_EQ(enterHeading(headingOf(entry)),
              (Warnings{"Incorrect Serial Number", "Incorrect Serial Number"}));
    EXPECT_TRUE(sameHeading(storeHeading, before));
    EXPECT_EQ(DataChanged, 0);
    EXPECT_EQ(updated, 0);
}

TEST_F(HeadingEntry, BadDateCharacterStoresNothing) {
    HeadingTexts entry = kValid;
    entry.model = "ABCD";
    // The date is checked after the model, so this shows that storing waits until the last field
    // has passed.
    entry.month = "1/";
    EXPECT_EQ(enterHeading(headingOf(entry)), (Warnings{"Incorrect Date"}));
    EXPECT_STREQ(storeHeading.modelNo, "12AB");
}

TEST(HeadingFields, UnterminatedFieldIsReadWithinItsBytes) {
    HeadingRecord h = headingOf(kValid);
    // Fills the terminator's place too. Reading must stop at the end of the array instead of
    // running into the next field, and the upper-case copy gives up the last byte for a
    // terminator, leaving "AAA".
    std::memset(h.cust1No, 'a', sizeof h.cust1No);
    EXPECT_TRUE(headingWarnings(h).empty());
    const HeadingRecord upper = upperCaseHeading(h);
    EXPECT_STREQ(upper.cust1No, "AAA");
    EXPECT_STREQ(upper.cust2No, "1234567");
}

}  // namespace

namespace {

TEST(HeadingFaults, TheFirstBadFieldInCheckingOrderGetsTheFocus) {
    struct FieldCase {
        HeadingTexts entry;
        std::optional<HeadingField> field;
    };
    // With both "1G" and "0000FFFG" wrong, Model wins because it is checked first; with a bad
    // serial and a bad customer 1 number, Serial does. No bad field gives nullopt.
    const FieldCase cases[] = {
        {kValid, std::nullopt},
        {{"", "", "", "", "", "", ""}, std::nullopt},
        {{"12AB", "0000FFFG", "x", "1234567", "5", "3", "7"}, HeadingField::Serial},
        {{"1G", "0000FFFG", "7", "1234567", "5", "3", "7"}, HeadingField::Model},
        {{"12AB", "0000FFFF", "7", "123 567", "5", "3", "7"}, HeadingField::Cust2},
        {{"12AB", "0000FFFF", "7", "1234567", "5", "3", "-7"}, HeadingField::Year},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(firstBadHeadingField(headingOf(c.entry)), c.field) << c.entry.serial;
}

}  // namespace
