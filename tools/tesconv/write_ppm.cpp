// Binary PPM (P6): R,G,B bytes, top line first.
#include <string>
#include <vector>

#include "tools/tesconv/output_file.h"
#include "tools/tesconv/output_formats.h"

// The header is plain text, with 255 as the largest sample value; a 4 x 2 picture starts with
// "P6", "4 2" and "255" on separate lines.
std::int16_t WritePpm(const Picture& picture, const std::string& dosPath)
{
    OutputFile out(dosPath);
    const std::string header =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    out.write(header.data(), header.size());
    std::vector<BYTE> line(picture.lineBytes());
    for (std::int32_t y = 0; out.opened() && y < picture.height; ++y) {
        const BYTE* src = &picture.bgr[y * picture.lineBytes()];
        // The picture holds B,G,R, so the first and third byte of each pixel change places.
        for (std::size_t i = 0; i < line.size(); i += 3) {
            line[i] = src[i + 2];
            line[i + 1] = src[i + 1];
            line[i + 2] = src[i];
        }
        out.write(line.data(), line.size());
    }
    return out.finish();
}
