// Which radio type an image fits: the one as which decoding and encoding give its bytes back.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/support.h"
#include "data/typefit.h"

namespace {

using Image = std::vector<uint8_t>;

// Reads the whole file through stream iterators. A file that can't be opened gives an empty image,
// and the size check only records a failure and goes on, so the resize fills up with 0xFF to keep
// the fixed addresses used by the tests inside the vector.
Image fixtureImage(const std::string& name) {
    std::ifstream in(std::string(TARVO_FIXTURES) + "/" + name, std::ios::binary);
    Image image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(image.size(), size_t{kImageSize}) << name;
    image.resize(kImageSize, 0xFF);
    return image;
}

struct Poke {
    int address;
    uint8_t value;
};

// Both fixtures carry band code 0x32, which both band tables read as band 2, modifier 4.
struct FitCase {
    const char* what;
    const char* fixture;
    // Written over the fixture in list order, so a later poke at the same address wins. The write
    // is unchecked: an address must lie below kImageSize.
    std::vector<Poke> pokes;
    bool fitsZ273;
    bool fitsRt85;
};

// The first two rows take the fixtures as they are, and the next two change bytes that must not
// spoil the fit. In each row after that, one poked byte is enough to end it. With 0xFF at 0x3F1,
// for example, decoding reads 0, so encoding can't give 0xFF back.
const FitCase fitCases[] = {
    {"an RT 85 image with tone numbers", "rt85_shared.dat", {}, false, true},
    {"a Z-273 image whose channels leave the RT 85 row's band", "z273_shared.dat", {}, true, false},
    {"other delay bytes and a byte in an unused slot",
     "rt85_shared.dat",
     {{0x3F4, 0x07}, {0x7F0, 0xFC}, {0x029, 0x12}},
     false,
     true},
    {"the same on the Z-273", "z273_shared.dat", {{0x3F4, 0x00}, {0x7F0, 0xFF}, {0x7FF, 0x00}}, true, false},
    {"an RT 85 image with a Z-273 count byte", "rt85_shared.dat", {{0x408, 0x05}}, false, false},
    {"an RT 85 options byte left blank reads as 0", "rt85_shared.dat", {{0x3F1, 0xFF}}, false, false},
    {"a scan list B slot on an RT 85 image", "rt85_shared.dat", {{0x100, 0x01}}, false, false},
    {"a word copy that differs from its word", "z273_shared.dat", {{0x201 + 1, 0x00}}, false, false},
    {"a heading without its marker", "z273_shared.dat", {{0x5FF, 0xFF}}, false, false},
    {"a channel past the count byte", "z273_shared.dat", {{0x408, 0x00}}, false, false},
    {"a receive aux byte that matches no tone", "z273_shared.dat", {{0x204, 0x01}}, false, false},
};

// Loads the fixture anew for each case, so one row's pokes can't carry over into the next.
Image imageOf(const FitCase& c) {
    Image image = fixtureImage(c.fixture);
    for (const Poke& poke : c.pokes) image[poke.address] = poke.value;
    return image;
}

class TypeFit : public DataTest {};

TEST_F(TypeFit, TableOfImages) {
    for (const FitCase& c : fitCases) {
        const Image image = imageOf(c);
        EXPECT_EQ(DT_ImageFitsType(image.data(), Z273), c.fitsZ273) << c.what;
        EXPECT_EQ(DT_ImageFitsType(image.data(), RT85), c.fitsRt85) << c.what;
    }
}

TEST_F(TypeFit, ImagesThatDecodeAsNeitherTypeFitNeither) {
    Image blank(kImageSize, 0xFF);  // Z-273 band 0, modifier 0: a save adds the fixed bytes
    EXPECT_FALSE(DT_ImageFitsType(blank.data(), Z273));
    EXPECT_FALSE(DT_ImageFitsType(blank.data(), RT85));
    Image z273 = fixtureImage("z273_shared.dat");
    // Replaces the fixture's band code 0x32. Only the RT 85 answer is checked, since the missing
    // row is in that type's table.
    z273[0x410] = 0x12;  // band 2, modifier 2: no RT 85 row
    EXPECT_FALSE(DT_ImageFitsType(z273.data(), RT85));
}

// The selected type is kept unless the other one alone fits. The last two rows show that an image
// fitting neither type leaves the selection alone, whichever type it is.
TEST_F(TypeFit, TheOtherTypeOnlyWhenOnlyItFits) {
    const Image rt85 = fixtureImage("rt85_shared.dat");
    const Image z273 = fixtureImage("z273_shared.dat");
    Image neither = rt85;
    neither[0x3F1] = 0xFF;
    const struct {
        const char* what;
        // Refers to the images declared above instead of copying them, so they must outlive the
        // table.
        const Image& image;
        uint8_t selected;
        uint8_t taken;
    } cases[] = {
        {"RT 85 image, Z-273 selected", rt85, Z273, RT85},
        {"RT 85 image, RT 85 selected", rt85, RT85, RT85},
        {"Z-273 image, RT 85 selected", z273, RT85, Z273},
        {"Z-273 image, Z-273 selected", z273, Z273, Z273},
        {"neither fits, Z-273 selected", neither, Z273, Z273},
        {"neither fits, RT 85 selected", neither, RT85, RT85},
    };
    for (const auto& c : cases) EXPECT_EQ(DT_FittingRadioType(c.image.data(), c.selected), c.taken) << c.what;
}

TEST_F(TypeFit, LeavesTheModelAndTheBufferAsTheyWere) {
    selectBand(Z273, 2, 2);
    setChannel(3, 147.0125, 71.9, 147.0125, 0);
    // 0x5A differs from the 0xFF that SetUp leaves, so a buffer that was refilled or reset during
    // the check would show up, not just one that was overwritten with fixture bytes.
    std::memset(FileBuffer, 0x5A, sizeof FileBuffer);
    const ModelSnapshot before = DT_CaptureModel();
    const Image rt85 = fixtureImage("rt85_shared.dat");
    // The answer differs from the selected type on purpose: it must come back as the return value
    // only, with currentEprom still Z273 afterwards.
    EXPECT_EQ(DT_FittingRadioType(rt85.data(), Z273), RT85);
    EXPECT_TRUE(DT_SameModel(DT_CaptureModel(), before));
    EXPECT_EQ(currentEprom, Z273);
    for (uint8_t byte : FileBuffer) ASSERT_EQ(byte, 0x5A);
}

}  // namespace
