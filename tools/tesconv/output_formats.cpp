/*
 * Picks the writer for an output name by its lower-cased extension. The lookup and the usage list
 * walk the same table, so a new row reaches both, and the row order is the order users read.
 */
#include "tools/tesconv/output_formats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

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
    std::string ext = std::filesystem::path(name).extension().string();
    // The extension comes with its dot: "A.JPG" gives ".JPG", then "jpg". A name without one stays
    // empty and matches no row.
    if (!ext.empty()) ext.erase(0, 1);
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
