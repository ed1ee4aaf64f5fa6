// Serial port driver on a POSIX terminal device. COM1 and COM2 are the devices named by
// TARVO_COM1 and TARVO_COM2 (default /dev/ttyS0, /dev/ttyS1). A receiver thread fills the
// receive ring; the program takes bytes from it without waiting.
#pragma once

#include <string>

#include "link/linkstate.h"

// Parity arguments of setSerial.
constexpr int kParityNone = 0;
constexpr int kParityOdd = 0x08;
constexpr int kParityEven = 0x18;

// setSerial's result for a port that another program has open: it was left as it was.
constexpr int kPortInUse = -2;

// Opens and programs the port, which then belongs to this program alone until closeSerial;
// -1 when the port does not exist or the format is refused, kPortInUse when another program
// holds it. Either failure leaves the driver unconfigured.
int setSerial(Link& link, int port, int baud, int parity, int dataBits, int stopBits);
// As setSerial, on the terminal device at path (empty: no port).
int setSerialDevice(Link& link, const std::string& path, int baud, int parity, int dataBits, int stopBits);
// Empties the receive ring, then Initialize.
void initSerial(Link& link);
// Raises DTR and RTS and starts reception; does nothing while unconfigured.
void Initialize(Link& link);
// Next received byte 0..255, or -1 when none is waiting. Never waits.
int getccb(Link& link);
// Sends the low 8 bits while CTS is asserted, waiting about a second at most; 0 sent, -1 not.
int serialOut(Link& link, int byte);
// Stops reception and closes the device.
void closeSerial(Link& link);

// Received bytes waiting in the ring.
unsigned serialWaiting(const Link& link);

// The termios c_cflag bits of a valid line format (size, stop bits, parity).
unsigned long lineFormatFlags(int parity, int dataBits, int stopBits);

// Device path of COM port 1 or 2, empty for any other number.
std::string serialDevicePath(int port);
// A descriptor that polls readable when received bytes may be waiting (-1 while closed),
// so an event loop can sleep on it beside its other inputs.
int serialEventFd(const Link& link);

// Traffic since the last initSerial.
struct SerialCounts {
    unsigned long received;  // bytes put into the ring
    unsigned long sent;      // bytes accepted by serialOut
    unsigned long dropped;   // bytes lost to a full ring
};
SerialCounts serialCounts(const Link& link);
