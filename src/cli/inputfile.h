// Reading the files a command names, with the message a failure gives.
#pragma once

#include <cstdint>
#include <string>

#include "data/imageformat.h"

// Loads an image into FileBuffer in the format its name gives, or the one named: a raw image
// must be a regular file of exactly 2048 bytes. Returns the message of the failure, empty on
// success.
std::string loadImage(const std::string& path);
std::string loadImage(const std::string& path, ImageFormat format);

// Reads a whole text file (a channel plan) into text; the message of the failure or empty.
std::string loadText(const std::string& path, std::string& text);

// Decodes FileBuffer as currentEprom into the model; why it cannot be, or empty.
std::string decodeLoadedImage();

// Without a --type an image is read as the radio type it fits: the Z-273, unless it fits only
// the RT 85; then note gets "PATH: taken as RT 85: the image fits only the RT 85".
uint8_t fittingRadioType(const std::string& path, const uint8_t* image, std::string& note);
