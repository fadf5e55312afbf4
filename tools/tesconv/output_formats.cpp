#include "tools/tesconv/output_formats.h"

#include <algorithm>
#include <cctype>

namespace {

struct OutputFormat {
    const char* extension;  // lower case, without the dot
    PictureWriter write;
};

const OutputFormat kOutputFormats[] = {
    {"bmp", WriteEncodedBmp},
    {"dib", WriteEncodedBmp},
    {"ppm", WritePpm},
    {"jpg", WriteEncodedJpeg},
    {"jpeg", WriteEncodedJpeg},
    {"rgb", WriteRgbDot},
    {"pic", WriteRgbLine},
    {"p", WriteRgbPlane},
};

std::string LowerExtension(const std::string& name)
{
    // The extension of the last name ("a.b/picture" has none).
    const std::size_t base = name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1;
    const std::size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos || dot < base || dot == base ? "" : name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

PictureWriter WriterFor(const std::string& outputName)
{
    const std::string ext = LowerExtension(outputName);
    for (const OutputFormat& f : kOutputFormats)
        if (ext == f.extension) return f.write;
    return nullptr;
}

std::string KnownOutputExtensions()
{
    std::string list;
    for (const OutputFormat& f : kOutputFormats) list += (list.empty() ? "" : ", ") + std::string(f.extension);
    return list;
}
