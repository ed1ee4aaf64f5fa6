/*
 * Checks new heading values and puts them into a fresh copy of an image by decoding it, editing
 * the decoded record and encoding that. Both public functions build the same StampField list:
 * headingStampProblems aims it at a throwaway record, stampHeading at the decoded one, so the
 * values written are the values checked. Encoding works from the global model, which stampHeading
 * therefore swaps out and back around the call. Every refusal leaves the result's image empty and
 * its problems filled.
 */
#include "rules/stamp.h"

#include <algorithm>
#include <cstring>

#include "data/codec.h"
#include "data/data.h"
#include "rules/headrules.h"
#include "rules/imagecheck.h"

namespace {

constexpr const char* kNoRt85Heading = "the RT 85 keeps no heading";
constexpr const char* kUnreadHeading = "no model number: the heading is written but never read back";

// One field to set: its text and where the model keeps it.
struct StampField {
    HeadingField field;
    std::string text;
    char* target;
    std::size_t capacity;  // characters the field holds, as many as its entry line takes
};

template <std::size_t N>
StampField stampField(HeadingField field, const std::string& text, char (&target)[N]) {
    // The last char of the array is kept for the terminating zero, so a char[9] field has a
    // capacity of 8.
    return {field, text, target, N - 1};
}

// "5-3-07" into day, month and year; false when it has not three parts.
bool splitDate(const std::string& date, std::string parts[3]) {
    // Exactly two dashes guarantee that both searches below succeed. "5-3-07" has them at 1 and 3,
    // which gives "5", "3" and "07"; the parts may also be empty.
    if (std::count(date.begin(), date.end(), '-') != 2) return false;
    const std::size_t first = date.find('-');
    const std::size_t second = date.find('-', first + 1);
    parts[0] = date.substr(0, first);
    parts[1] = date.substr(first + 1, second - first - 1);
    parts[2] = date.substr(second + 1);
    return true;
}

// The fields the stamp gives, in the order the heading entry checks them, aimed at heading.
std::vector<StampField> stampFields(const HeadingStamp& stamp, HeadingRecord& heading) {
    std::vector<StampField> fields;
    if (stamp.model) fields.push_back(stampField(HeadingField::Model, *stamp.model, heading.modelNo));
    if (stamp.serial) fields.push_back(stampField(HeadingField::Serial, *stamp.serial, heading.serialNo));
    if (stamp.customer1) fields.push_back(stampField(HeadingField::Cust1, *stamp.customer1, heading.cust1No));
    if (stamp.customer2) fields.push_back(stampField(HeadingField::Cust2, *stamp.customer2, heading.cust2No));
    std::string date[3];
    // A date that does not split adds no fields here; headingStampProblems reports it separately,
    // so stampHeading never gets as far as writing without it.
    if (stamp.date && splitDate(*stamp.date, date)) {
        fields.push_back(stampField(HeadingField::Day, date[0], heading.day));
        fields.push_back(stampField(HeadingField::Month, date[1], heading.month));
        fields.push_back(stampField(HeadingField::Year, date[2], heading.year));
    }
    return fields;
}

// Returns an empty string for a good field. Length is tested first, so a text that is both too
// long and not hexadecimal reports only its length. An empty text passes, and stamping it clears
// the field.
std::string fieldProblem(const StampField& f) {
    const std::string name = headingFieldMessage(f.field) + std::string(": ") + f.text;
    if (f.text.size() > f.capacity)
        return name + ": " + std::to_string(f.text.size()) + " characters, at most " +
               std::to_string(f.capacity);
    const auto bad = std::find_if_not(f.text.begin(), f.text.end(), isHeadingDigit);
    if (bad != f.text.end()) return name + ": " + *bad + " is not a hexadecimal digit";
    return {};
}

}  // namespace

std::vector<std::string> headingStampProblems(const HeadingStamp& stamp) {
    std::vector<std::string> problems;
    // Serves only to give the fields a target and a capacity; nothing is written to it.
    HeadingRecord unused{};
    std::string parts[3];
    if (stamp.date && !splitDate(*stamp.date, parts))
        problems.push_back(std::string(headingFieldMessage(HeadingField::Day)) + ": " + *stamp.date +
                           " is not D-M-Y");
    for (const StampField& field : stampFields(stamp, unused)) {
        const std::string problem = fieldProblem(field);
        if (!problem.empty()) problems.push_back(problem);
    }
    return problems;
}

StampedImage stampHeading(const uint8_t* image, uint8_t radioType, const HeadingStamp& stamp) {
    StampedImage result;
    result.problems = headingStampProblems(stamp);
    // Added only when the fields themselves passed, so a bad field for an RT 85 reports just the
    // field.
    if (result.problems.empty() && radioType == RT85) result.problems.push_back(kNoRt85Heading);
    if (!result.problems.empty()) return result;
    ModelSnapshot decoded{};
    if (!DT_DecodeAside(image, radioType, &decoded)) {
        result.problems.push_back(undecodableProblem(image[codec::kBandCode], radioType));
        return result;
    }
    // The type found by decoding is tested as well as the type asked for.
    if (decoded.radioType == RT85) {
        result.problems.push_back(kNoRt85Heading);
        return result;
    }
    for (const StampField& field : stampFields(stamp, decoded.heading)) {
        // Clears the terminator too, so no tail of a longer old value survives a shorter one. The
        // copy below cannot overrun, because longer texts were refused above.
        std::memset(field.target, 0, field.capacity + 1);
        std::memcpy(field.target, field.text.data(), field.text.size());
    }
    // Runs over the whole heading, so fields the stamp did not give go through it as well.
    decoded.heading = upperCaseHeading(decoded.heading);
    // Must be captured before the decoded snapshot replaces the model. Nothing may return between
    // here and the second restore, or the program would go on working with the stamped image's
    // data; that is why the encoder's outcome is kept and tested afterwards.
    const ModelSnapshot model = DT_CaptureModel();
    DT_RestoreModel(decoded);
    result.image.resize(kImageSize);
    const bool encoded = DT_EncodeImage(result.image.data()) != 0;
    DT_RestoreModel(model);
    if (!encoded) {
        // The buffer was sized before encoding, so it has to be emptied again to mark the refusal.
        result.image.clear();
        result.problems.push_back("no band row to encode the image with");
    } else if (result.image[codec::kHeadingMarker] != codec::kHeadingPresent) {
        // Only a warning: the image is still returned.
        result.warnings.push_back(kUnreadHeading);
    }
    return result;
}
