// The serial devices listed for choosing the unit's port, and the probe of one.
#include "link/portlist.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A folder standing for /dev: device nodes cannot be made here, so each tty name is a link to
// a pseudo-terminal of the test's own, which answers no modem-line query (as a built-in port
// without its hardware does not), and other names are plain files.
class DeviceRoot : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tarvo-devroot-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        fs::create_directories(root / "serial" / "by-id");
    }
    void TearDown() override {
        for (int fd : fds) close(fd);
        fs::remove_all(root);
        unsetenv("TARVO_DEV_ROOT");
    }

    // A link under root to a new pseudo-terminal; its path.
    std::string ptyAs(const std::string& name) {
        int master = -1, slave = -1;
        char path[256];
        EXPECT_EQ(openpty(&master, &slave, path, nullptr, nullptr), 0);
        fds.push_back(master);
        fds.push_back(slave);
        fs::create_symlink(path, root / name);
        return (root / name).string();
    }
    std::string plainFile(const std::string& name) {
        std::ofstream{root / name} << "x";
        return (root / name).string();
    }

    fs::path root;
    std::vector<int> fds;
};

TEST_F(DeviceRoot, ListsAdaptersByIdLinksAndOnlyTheBuiltInPortsWithALine) {
    const std::string usb0 = ptyAs("ttyUSB0");
    const std::string usb1 = ptyAs("ttyUSB1");
    const std::string acm0 = ptyAs("ttyACM0");
    ptyAs("ttyS0");      // no modem lines
    plainFile("ttyS1");  // no terminal at all
    ptyAs("ttyAMA0");
    plainFile("console");
    fs::create_symlink("../../ttyUSB1", root / "serial" / "by-id" / "usb-FTDI_FT232R_A1-if00-port0");
    fs::create_symlink(acm0, root / "serial" / "by-id" / "usb-Microchip_CDC_7-if00");
    const std::vector<SerialDevice> devices = listSerialDevices(root.string());
    const std::string byId = (root / "serial" / "by-id").string() + "/";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {byId + "usb-FTDI_FT232R_A1-if00-port0", usb1},
        {byId + "usb-Microchip_CDC_7-if00", acm0},
        {usb0, ""},
        {usb1, ""},
        {acm0, ""},
    };
    std::vector<std::pair<std::string, std::string>> got;
    for (const SerialDevice& device : devices) got.emplace_back(device.path, device.names);
    EXPECT_EQ(got, expected);
}

TEST_F(DeviceRoot, AMissingFolderListsNothingAndTheRootComesFromTheEnvironment) {
    EXPECT_TRUE(listSerialDevices((root / "absent").string()).empty());
    unsetenv("TARVO_DEV_ROOT");
    EXPECT_EQ(deviceRoot(), "/dev");
    setenv("TARVO_DEV_ROOT", "", 1);
    EXPECT_EQ(deviceRoot(), "/dev") << "set and empty is no root";
    setenv("TARVO_DEV_ROOT", root.c_str(), 1);
    EXPECT_EQ(deviceRoot(), root.string());
}

TEST_F(DeviceRoot, AProbeLeavesAHeldPortAloneAndSaysWhenNothingAnswers) {
    const std::string silent = ptyAs("ttyUSB0");
    const ProbeResult quiet = probeUnit(silent);
    EXPECT_EQ(quiet.answer, ProbeAnswer::NoAnswer);
    EXPECT_EQ(probeText(quiet), "no answer");

    const std::string held = ptyAs("ttyUSB1");
    const int holder = open(held.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    fds.push_back(holder);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const ProbeResult inUse = probeUnit(held);
    EXPECT_EQ(inUse.answer, ProbeAnswer::InUse);
    EXPECT_EQ(probeText(inUse), "in use by another program");
    EXPECT_EQ(probeText({ProbeAnswer::Unit, "Tarvo V1.2"}), "Tarvo V1.2");
}

}  // namespace
