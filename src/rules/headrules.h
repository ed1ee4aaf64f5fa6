// Checks and storing rules of the heading entry: numbers and date are hexadecimal texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/data.h"

// The heading's fields in the order they are checked.
enum class HeadingField { Model, Serial, Cust1, Cust2, Day, Month, Year };
constexpr std::size_t kHeadingFields = 7;

// The warning a bad character of the field gives: "Incorrect Serial Number".
const char* headingFieldMessage(HeadingField field);
bool isHeadingDigit(char c);

// The first field, in that order, with a character that is not a hexadecimal digit.
std::optional<HeadingField> firstBadHeadingField(const HeadingRecord& entered);

// One warning per character that is not a hexadecimal digit, in the order the fields are
// checked: model, serial, customer 1, customer 2, then day, month and year.
std::vector<std::string> headingWarnings(const HeadingRecord& entered);

// The form in which an accepted heading is kept: every field in upper case.
HeadingRecord upperCaseHeading(const HeadingRecord& entered);

bool sameHeading(const HeadingRecord& a, const HeadingRecord& b);

// The whole OK step: when the entry passes every check it is stored in storeHeading,
// DataChanged is raised if it differs and updated is set. Returns the warnings to show;
// when there are any, nothing was stored.
std::vector<std::string> enterHeading(const HeadingRecord& entered);
