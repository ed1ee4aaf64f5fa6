/*
 * Loads images and channel plans and turns a failure into a message, with an empty string meaning
 * success. An image ends up in the shared FileBuffer, whatever the format of its file, and
 * decodeLoadedImage then works on that buffer with the type in currentEprom, so loading and
 * choosing the type come first.
 */
#include "cli/inputfile.h"

#include <cerrno>
#include <cstring>

#include "data/codec.h"
#include "data/csv.h"
#include "data/data.h"
#include "data/typefit.h"
#include "platform/fileops.h"
#include "rules/imagecheck.h"

namespace {

// Reads the whole file as FL_ReadWholeFile does; the message of an open or read failure, else
// empty (a file longer than maxBytes is no failure here: its size is in read).
std::string readFile(const std::string& path, std::string& bytes, std::size_t maxBytes, FileRead& read) {
    // Cleared so that 0 after a failed read means no system error was reported, which selects the
    // "shrank" text.
    errno = 0;
    read = FL_ReadWholeFile(path, bytes, maxBytes);
    // Copied at once, because building the message could change errno.
    const int error = errno;
    if (read.status == FileRead::OpenFailed)
        return path + ": " + (error == EINVAL ? "not a regular file" : std::strerror(error));
    if (read.status == FileRead::ReadFailed)
        return path + ": " + (error ? std::strerror(error) : "file shrank while read");
    return {};
}

std::string sizeText(const std::string& path, long long size) {
    return path + ": " + std::to_string(size) + " bytes; ";
}

}  // namespace

std::string loadImage(const std::string& path) { return loadImage(path, DT_ImageFormatOfName(path)); }

std::string loadImage(const std::string& path, ImageFormat format) {
    const bool raw = format == ImageFormat::Raw;
    std::string bytes;
    FileRead read{};
    const std::string failure = readFile(path, bytes, raw ? kImageSize : kMaxImageTextBytes, read);
    if (!failure.empty()) return failure;
    // A raw file must match exactly. One that is too long is also caught here, so the TooLarge
    // test below concerns only the text formats.
    if (raw && read.size != kImageSize)
        return sizeText(path, read.size) + "an image has " + std::to_string(kImageSize);
    if (read.status == FileRead::TooLarge) return DT_ImageTextTooLong(path, read.size);
    return DT_ReadImageFile(format, bytes, path, FileBuffer);
}

std::string loadText(const std::string& path, std::string& text) {
    FileRead read{};
    const std::string failure = readFile(path, text, kMaxPlanBytes, read);
    // An ordinary success returns here with the empty failure text.
    if (!failure.empty() || read.status != FileRead::TooLarge) return failure;
    return sizeText(path, read.size) + "a channel plan has at most " + std::to_string(kMaxPlanBytes);
}

std::string decodeLoadedImage() {
    const uint8_t requested = currentEprom;  // decoding may settle on another type
    if (DT_ReadFile()) return {};
    return undecodableProblem(FileBuffer[codec::kBandCode], requested);
}

uint8_t fittingRadioType(const std::string& path, const uint8_t* image, std::string& note) {
    const uint8_t radioType = DT_FittingRadioType(image, Z273);
    note = radioType == RT85 ? path + ": taken as RT 85: the image fits only the RT 85" : "";
    return radioType;
}
