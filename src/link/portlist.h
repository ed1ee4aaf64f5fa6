// The serial devices of this machine, for choosing the unit's port: the USB adapters, the
// names that stay the same from one plug-in to the next, the built-in ports that have a line,
// and which of them has a unit that answers.
#pragma once

#include <string>
#include <vector>

struct SerialDevice {
    std::string path;   // as found: "/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_..."
    std::string names;  // for a by-id link, the device it names; else empty
};

// The folder that stands for /dev: TARVO_DEV_ROOT's value when set and not empty (a test
// folder of links to pseudo-terminals), else "/dev".
std::string deviceRoot();

// Under root: serial/by-id/* with the device each names, then ttyUSB*, ttyACM*, and the ttyS*
// that answer a modem-line query (a built-in port without a line answers none), each group
// in name order.
std::vector<SerialDevice> listSerialDevices(const std::string& root);

enum class ProbeAnswer { Unit, NoAnswer, InUse };

struct ProbeResult {
    ProbeAnswer answer = ProbeAnswer::NoAnswer;
    std::string version;  // the unit's version text, for Unit
};

// The time a unit has to answer the version request.
constexpr long long kProbeWaitMs = 1000;

// Opens the device for this program alone, asks the version and waits kProbeWaitMs at most; a
// port another program holds is left alone (InUse). A caught stop signal ends the wait.
ProbeResult probeUnit(const std::string& device);

// "Tarvo V1.2", "no answer", "in use by another program".
std::string probeText(const ProbeResult& result);
