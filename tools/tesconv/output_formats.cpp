/*
 * Picks the writer for an output name by searching one table, whose rows hold either a layout for
 * streamed strips or an encoder that pulls the picture. A tag before the extension can replace the
 * table's choice for BMP, DIB and PNG names. The usage list is built from the same table, so a new
 * row shows up in both.
 */
#include "tools/tesconv/output_formats.h"

#include <algorithm>
#include <cctype>

namespace {

bool Ppm(std::int32_t width, std::int32_t height, RasterLayout& layout)
{
    layout = PpmLayout(width, height);
    return true;
}

struct OutputFormat {
    const char* extension;  // lower case, without the dot
    OutputWriter writer;
};

const OutputFormat kOutputFormats[] = {
    {"bmp", {BmpLayout, nullptr, false}},
    {"dib", {BmpLayout, nullptr, false}},
    {"ppm", {Ppm, nullptr, false}},
    {"jpg", {nullptr, WriteEncodedJpeg, true}},
    {"jpeg", {nullptr, WriteEncodedJpeg, true}},
    {"rgb", {nullptr, WriteRgbDot, false}},
    {"pic", {nullptr, WriteRgbLine, false}},
    {"p", {nullptr, WriteRgbPlane, false}},
    {"png", {nullptr, WritePngRgb, true}},
    {"webp", {nullptr, WriteEncodedWebp, true}},
};

std::string LowerExtension(const std::string& name)
{
    // The extension of the last name ("a.b/picture" has none).
    const std::size_t base = name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1;
    // A name that only starts with a dot has no extension: in "out/.png" dot and base are both 4.
    const std::size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos || dot < base || dot == base ? "" : name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

OutputWriter WriterFor(const std::string& outputName)
{
    const std::string ext = LowerExtension(outputName);
    for (const OutputFormat& f : kOutputFormats) {
        if (ext != f.extension) continue;
        // Matches the bmp and dib rows alike; a tagged depth trades streamed strips for an encoder
        // fed from the picture decoded whole.
        if (f.writer.layout == BmpLayout)
            if (PullWriter tagged = TaggedDibWriter(outputName)) return {nullptr, tagged, false};
        if (f.writer.pull == WritePngRgb) {
            const std::string tag = StemTag(outputName);
            if (tag == "grey" || tag == "gray") return {nullptr, WritePngGrey, true};
            // Not top-down: the second pull starts again at the top row, and a band refuses rows
            // above its floor.
            if (tag == "8bit") return {nullptr, WritePngPalette, false};
        }
        return f.writer;
    }
    return {};
}

std::string KnownOutputExtensions()
{
    std::string list;
    for (const OutputFormat& f : kOutputFormats) list += (list.empty() ? "" : ", ") + std::string(f.extension);
    return list;
}
