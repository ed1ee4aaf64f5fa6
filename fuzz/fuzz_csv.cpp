// Any text as a channel plan, onto a base of either radio, with or without replace: a refused
// plan leaves the whole model as it was, every problem says where in the plan it lies, and the
// model a plan gives exports to a plan that gives its image bytes again.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/csv.h"
#include "data/data.h"
#include "rules/imagecheck.h"

namespace {

constexpr const char* kPlanName = "PLAN";

void require(bool condition) {
    if (!condition) std::abort();
}

// A few channels, scan slots, and one scan fault the base already has.
void setBase(uint8_t radio) {
    currentEprom = radio;
    DT_InitAllData();
    std::memset(FileBuffer, 0xFF, kImageSize);
    freqStorage[0] = 2;
    freqStorage[1] = radio == RT85 ? 1 : 0;
    const bool rt85 = radio == RT85;
    channelData[2] = ChannelRecord{150.0, 150.0, rt85 ? 5.0 : 67.0, rt85 ? 9.0 : 67.0};
    channelData[7] = ChannelRecord{151.0, 0, 0, rt85 ? 0.0 : -23.0};
    scanArrayA[0] = 2;
    scanArrayA[1] = 7;
    scanArrayB[3] = 40;
}

// Lines as LF, CRLF and CR alone end them, after a byte order mark.
int linesIn(const std::string& text) {
    int lines = 1;
    for (std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++lines;
    }
    return lines;
}

// "PLAN:LINE: text" with a line of the plan, or "PLAN: " for the plan as a whole: it has no
// rows, or the scan lists it leaves break a rule.
bool placed(const std::string& problem, int lines) {
    const std::string prefix = std::string(kPlanName) + ":";
    if (problem.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t i = prefix.size();
    long line = 0;
    for (; i < problem.size() && std::isdigit(static_cast<unsigned char>(problem[i])) && line <= lines; ++i)
        line = line * 10 + (problem[i] - '0');
    if (i == prefix.size())
        return problem == prefix + " no channel rows" || problem.compare(i, 6, " scan ") == 0;
    return line >= 1 && line <= lines && problem.compare(i, 2, ": ") == 0 && problem.size() > i + 2;
}

std::vector<uint8_t> encoded() {
    std::vector<uint8_t> image(kImageSize);
    require(DT_EncodeImage(image.data()));
    return image;
}

bool anyProgrammed() {
    for (const ChannelRecord& channel : channelData)
        if (channel.rxFreq != 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool replace = data[0] & 1;
    setBase(data[0] & 2 ? RT85 : Z273);
    const std::string plan(reinterpret_cast<const char*>(data) + 1, size - 1);

    const ModelSnapshot before = DT_CaptureModel();
    const CsvImportResult result =
        DT_ImportCsv(plan, kPlanName, {replace}, planChannelProblems, scanListProblems);
    const int lines = linesIn(plan);
    for (const std::string& problem : result.errors) require(placed(problem, lines));
    for (const std::string& warning : result.warnings) require(placed(warning, lines));
    if (!result.errors.empty()) {
        require(DT_SameModel(before, DT_CaptureModel()));
        require(result.channels == 0);
        return 0;
    }
    require(result.channels >= 1);

    const std::vector<uint8_t> image = encoded();
    const CsvImportResult again =
        DT_ImportCsv(DT_ExportCsv(true), kPlanName, {}, planChannelProblems, scanListProblems);
    if (!anyProgrammed()) {
        require(again.errors.size() == 1 && again.errors[0] == std::string(kPlanName) + ": no channel rows");
        return 0;
    }
    require(again.errors.empty());
    require(encoded() == image);
    return 0;
}
