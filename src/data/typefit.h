// Which radio an image was made for: the type as which a save of what decoding shows would
// give the image back.
#pragma once

#include <cstdint>

// Whether the image (2048 bytes) fits the radio type: decoded as that type and encoded again,
// it gives back every byte that a field of either radio type holds. The bytes no field holds
// (the transmit-to-receive delay, the unused ones) are not compared; an image that does not
// decode as the type does not fit it.
bool DT_ImageFitsType(const uint8_t* image, uint8_t radioType);

// The type to read an image as while selected is the radio type in use: the other type when the
// image fits only that one, else selected (both fit, or neither).
uint8_t DT_FittingRadioType(const uint8_t* image, uint8_t selected);
