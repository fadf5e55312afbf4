// The files tesconv writes, chosen by the output's extension (and a tag
// before it), and how each takes the picture.
#pragma once

#include <string>

#include "tools/tesconv/raster_file.h"
#include "viewer/encoders/encode_contract.h"

// An encoder library's format: pulls the picture through `get` and writes
// the file at a DOS path; 0, 111 when the file cannot be made, 107 when it
// cannot be written completely, or the encoder's own result.
using PullWriter = std::int16_t (*)(
    ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);

struct OutputWriter {
    // Files of fixed rows: the decoded strips are written as they arrive.
    bool (*layout)(std::int32_t width, std::int32_t height, RasterLayout& layout) = nullptr;
    // Or an encoder; topDown when its pulls go from the top row down, so
    // that a band of rows the decoder keeps ahead serves it.
    PullWriter pull = nullptr;
    bool topDown = false;

    explicit operator bool() const { return layout != nullptr || pull != nullptr; }
};

// Through the encoder libraries (write_encoded.cpp).
std::int16_t WriteEncodedJpeg(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
std::int16_t WriteRgbDot(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
std::int16_t WriteRgbLine(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
std::int16_t WriteRgbPlane(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
std::int16_t WritePngRgb(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
std::int16_t WritePngGrey(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
// Pulls the picture twice: once for its colours, once to write it.
std::int16_t WritePngPalette(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
std::int16_t WriteEncodedWebp(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath);
// The DIB encoder's writer of the depth a tag names ("photo.8bit.bmp"), or
// null for a name without one (the plain 24-bit file).
PullWriter TaggedDibWriter(const std::string& name);
// The lower-case tag before the extension ("q5" of "a.q5.jpg"); a path
// tesconv hands over carries its temporary suffix, which does not count.
std::string StemTag(const std::string& path);

// The writer for an output file name (its extension, any case); false when
// there is none.
OutputWriter WriterFor(const std::string& outputName);
// The extensions WriterFor knows, for the usage text ("bmp, ppm").
std::string KnownOutputExtensions();
