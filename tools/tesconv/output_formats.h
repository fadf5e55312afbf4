// The files tesconv writes, chosen by the output's extension.
#pragma once

#include <string>

#include "tools/tesconv/picture.h"

// Writes a picture to a file given by its DOS path, through the platform's
// files; 0, 111 when the file cannot be made, or 107 when it cannot be
// written completely.
using PictureWriter = std::int16_t (*)(const Picture& picture, const std::string& dosPath);

std::int16_t WritePpm(const Picture& picture, const std::string& dosPath);
std::int16_t WriteBmp(const Picture& picture, const std::string& dosPath);
// Through the encoder libraries (write_encoded.cpp).
std::int16_t WriteEncodedJpeg(const Picture& picture, const std::string& dosPath);
std::int16_t WriteEncodedBmp(const Picture& picture, const std::string& dosPath);
std::int16_t WriteRgbDot(const Picture& picture, const std::string& dosPath);
std::int16_t WriteRgbLine(const Picture& picture, const std::string& dosPath);
std::int16_t WriteRgbPlane(const Picture& picture, const std::string& dosPath);

// The writer for an output file name (its extension, any case), or null.
PictureWriter WriterFor(const std::string& outputName);
// The extensions WriterFor knows, for the usage text ("bmp, ppm").
std::string KnownOutputExtensions();
