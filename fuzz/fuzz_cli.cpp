// Any command line: tarvo-cli's whole program on the argument vector split from the input at
// NUL bytes, in a folder of its own that holds two images and a channel plan afresh for every
// run. A word naming a path outside that folder is not tried, and both COM ports name devices
// that cannot exist, so no run opens a serial device or writes outside the folder; an operation
// that reaches its link times out at once.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/climain.h"
#include "data/csv.h"
#include "data/data.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> imageA, imageB;
std::string plan;
fs::path folder;
int startFolder = -1;  // where libFuzzer finds the inputs it is given by relative paths

void require(bool condition) {
    if (!condition) std::abort();
}

std::vector<uint8_t> encoded() {
    std::vector<uint8_t> image(kImageSize);
    require(DT_EncodeImage(image.data()) == 1);
    return image;
}

// A Z-273 image with one channel, another with a second one, and the first one's plan.
void makeFiles() {
    currentEprom = Z273;
    DT_InitAllData();
    freqStorage[0] = 2;
    freqStorage[1] = 2;
    channelData[0] = ChannelRecord{147.0125, 147.0125, 71.9, 0};
    imageA = encoded();
    plan = DT_ExportCsv(true);
    channelData[5] = ChannelRecord{146.5250, 146.5250, 0, 0};
    imageB = encoded();
}

void writeFile(const char* name, const void* data, std::size_t size) {
    FILE* file = std::fopen(name, "wb");
    require(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0);
}

// The folder as every run finds it, and the program's globals as a new process has them.
void freshStart() {
    require(chdir(folder.c_str()) == 0);
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    writeFile("a.dat", imageA.data(), imageA.size());
    writeFile("b.dat", imageB.data(), imageB.size());
    writeFile("p.csv", plan.data(), plan.size());
    currentEprom = Z273;
    DT_InitAllData();
    currentFileName.clear();
    DataChanged = 0;
}

bool staysInFolder(const std::string& word) {
    return word.empty() || (word[0] != '/' && word.find("..") == std::string::npos);
}

void removeFolder() { fs::remove_all(folder); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/tarvo-fuzz-cli-XXXXXX";
    require(mkdtemp(name) != nullptr);
    folder = name;
    startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    require(startFolder >= 0);
    std::atexit(removeFolder);
    setenv("TARVO_COM1", "/nonexistent-tarvo-fuzz/com1", 1);
    setenv("TARVO_COM2", "/nonexistent-tarvo-fuzz/com2", 1);
    setenv("TARVO_TEST_SECOND_MS", "1", 1);
    unsetenv("TARVO_TRACE");
    unsetenv("TARVO_LOG");
    makeFiles();
    // The program's data and messages go nowhere. libFuzzer and the sanitizers keep the real
    // standard error: they took the stream before, or write to its descriptor.
    stdout = std::fopen("/dev/null", "w");
    stderr = std::fopen("/dev/null", "w");
    require(stdout && stderr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"tarvo-cli"};
    const char* text = reinterpret_cast<const char*>(data);
    for (std::size_t from = 0; from <= size;) {
        const void* nul = std::memchr(text + from, '\0', size - from);
        const std::size_t end = nul ? static_cast<const char*>(nul) - text : size;
        words.emplace_back(text + from, end - from);
        if (!staysInFolder(words.back())) return 0;
        from = end + 1;
    }
    freshStart();
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int code = cliMain(static_cast<int>(words.size()), argv.data());
    require(fchdir(startFolder) == 0);
    require((code >= 0 && code <= 4) || code > 128);
    return 0;
}
