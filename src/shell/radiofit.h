// The question whether to read an image as the radio type it was made for, when that is not
// the type in use.
#pragma once

#include <cstdint>

// When the image (2048 bytes) fits only the radio type not in use, asks "This image looks like
// an RT 85 image. Open it as RT 85?" (or the Z-273). The type to decode the image as: the
// other one after Yes, else the type in use.
uint8_t askImageRadioType(const uint8_t* image);

// As askImageRadioType; after Yes the type in use becomes the other one as the type dialog
// makes it: defaults, no current file, the type's commands, the windows refreshed.
void takeImageAsItsRadio(const uint8_t* image);
