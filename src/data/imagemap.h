// What lives at each address of an image, in the words a technician reads in a verify report
// or a raw comparison: "channel 17 receive word", "scan list A slot 5", "band code".
#pragma once

#include <cstdint>
#include <string>

// Channel numbers are the indices 0..79 and scan slots 1..64, as the windows show them.
// An address outside the image gives the empty text.
std::string DT_ImageFieldName(int address, uint8_t radioType);

// Whether a field of the radio type's model lives at address: false for the bytes the layout
// leaves unused and for the transmit-to-receive delay, which the model does not carry.
bool DT_ModelHoldsByte(int address, uint8_t radioType);
