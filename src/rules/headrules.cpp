#include "rules/headrules.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

struct CheckedField {
    std::string_view text;
    HeadingField field;
};

// A field's text ends at its NUL or at the end of the field, whichever comes first.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// The date is checked like the numbers: its characters become image nibbles too.
std::vector<CheckedField> checkedFields(const HeadingRecord& h) {
    return {
        {fieldText(h.modelNo), HeadingField::Model}, {fieldText(h.serialNo), HeadingField::Serial},
        {fieldText(h.cust1No), HeadingField::Cust1}, {fieldText(h.cust2No), HeadingField::Cust2},
        {fieldText(h.day), HeadingField::Day},       {fieldText(h.month), HeadingField::Month},
        {fieldText(h.year), HeadingField::Year},
    };
}

template <std::size_t N>
bool sameField(const char (&a)[N], const char (&b)[N]) {
    return fieldText(a) == fieldText(b);
}

// Also ends the text inside the field, so the stored record is always terminated.
template <std::size_t N>
void upperCaseField(char (&field)[N]) {
    for (char& c : field) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    field[N - 1] = '\0';
}

}  // namespace

const char* headingFieldMessage(HeadingField field) {
    switch (field) {
    case HeadingField::Model: return "Incorrect Model Number";
    case HeadingField::Serial: return "Incorrect Serial Number";
    case HeadingField::Cust1: return "Incorrect Customer 1 Number";
    case HeadingField::Cust2: return "Incorrect Customer 2 Number";
    default: return "Incorrect Date";
    }
}

bool isHeadingDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::optional<HeadingField> firstBadHeadingField(const HeadingRecord& entered) {
    for (const CheckedField& field : checkedFields(entered))
        if (!std::all_of(field.text.begin(), field.text.end(), isHeadingDigit)) return field.field;
    return std::nullopt;
}

std::vector<std::string> headingWarnings(const HeadingRecord& entered) {
    std::vector<std::string> warnings;
    for (const CheckedField& field : checkedFields(entered))
        for (char c : field.text)
            if (!isHeadingDigit(c)) warnings.emplace_back(headingFieldMessage(field.field));
    return warnings;
}

HeadingRecord upperCaseHeading(const HeadingRecord& entered) {
    HeadingRecord h = entered;
    upperCaseField(h.serialNo);
    upperCaseField(h.cust1No);
    upperCaseField(h.cust2No);
    upperCaseField(h.day);
    upperCaseField(h.month);
    upperCaseField(h.year);
    upperCaseField(h.modelNo);
    return h;
}

bool sameHeading(const HeadingRecord& a, const HeadingRecord& b) {
    return sameField(a.serialNo, b.serialNo) && sameField(a.cust1No, b.cust1No) &&
           sameField(a.cust2No, b.cust2No) && sameField(a.day, b.day) && sameField(a.month, b.month) &&
           sameField(a.year, b.year) && sameField(a.modelNo, b.modelNo);
}

std::vector<std::string> enterHeading(const HeadingRecord& entered) {
    std::vector<std::string> warnings = headingWarnings(entered);
    if (!warnings.empty()) return warnings;
    const HeadingRecord accepted = upperCaseHeading(entered);
    if (!sameHeading(accepted, storeHeading)) DataChanged = 1;
    storeHeading = accepted;
    updated = 1;
    return warnings;
}
