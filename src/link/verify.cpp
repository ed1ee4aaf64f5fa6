/*
 * Compares two images byte by byte and words the outcome for the operator and the log.
 * compareImages fills one VerifyResult, and the text functions read only that, so they need no
 * access to the images. verifyText is the common core, which programVerifyText extends with
 * advice.
 */
#include "link/verify.h"

#include <cstdio>

#include "data/data.h"
#include "data/imagemap.h"

namespace {

const char* const kProgrammed = "Programming Complete!\n";
const char* const kNotProgrammedHint =
    "not programmed: the chip may be weak; program it again or use another chip";
const char* const kNotBlankHint = "the chip was not blank: erase it first";

std::string hex4(unsigned address) { return "0x" + hexText(address, 4); }

// Called only when something differs. With one byte, first and last are the same, so no range is
// given.
std::string countLine(const VerifyResult& r) {
    if (r.differing == 1) return "1 byte differs";
    return std::to_string(r.differing) + " bytes differ, " + hex4(r.first) + " to " + hex4(r.last);
}

}  // namespace

VerifyResult compareImages(const uint8_t* expected, const uint8_t* found) {
    VerifyResult r;
    bool zeroWanted = false;  // some bit is 0 on the chip where the file has 1
    for (unsigned a = 0; a < unsigned(kImageSize); ++a) {
        if (expected[a] == found[a]) continue;
        // equal doubles as the mark that no difference has been met yet, so first, expected and
        // found are set once while last moves on.
        if (r.equal) {
            r.equal = false;
            r.first = a;
            r.expected = expected[a];
            r.found = found[a];
        }
        r.last = a;
        ++r.differing;
        // File 0x0F against chip 0x0E leaves 0x01, a bit the chip has lost; file 0x0E against chip
        // 0x0F leaves 0. One lost bit anywhere decides for NotBlank, even if other bytes differ
        // the other way.
        zeroWanted = zeroWanted || (expected[a] & ~found[a]) != 0;
    }
    if (!r.equal) r.hint = zeroWanted ? VerifyHint::NotBlank : VerifyHint::NotProgrammed;
    return r;
}

std::string verifyText(const VerifyResult& r, uint8_t radioType) {
    if (r.equal) return "Verify OK: " + std::to_string(kImageSize) + " bytes";
    return "Verify FAILED at " + hex4(r.first) + ": file " + hexText(r.expected, 2) + ", chip " +
           hexText(r.found, 2) + "\n" + countLine(r) + "\n" + DT_ImageFieldName(int(r.first), radioType);
}

// Only right after programming does the way the bits went tell what the chip did.
std::string programVerifyText(const VerifyResult& r, uint8_t radioType) {
    if (r.equal) return kProgrammed + verifyText(r, radioType);
    return verifyText(r, radioType) + "\n" +
           (r.hint == VerifyHint::NotBlank ? kNotBlankHint : kNotProgrammedHint);
}

std::string verifyNotDoneText(const std::string& readFailure, bool afterProgramming) {
    return (afterProgramming ? kProgrammed : "") + std::string("Verify not done: ") + readFailure;
}

std::string verifyLogResult(const VerifyResult& r) {
    return r.equal ? kVerifyOkResult : kVerifyFailedResult + hex4(r.first);
}
