// Binary PPM (P6): R,G,B bytes, top line first.
#include <cstdio>
#include <memory>
#include <vector>

#include "tools/tesconv/output_formats.h"

// A failure to open, write, flush or close the file gives DEC_DISK_FULL, whatever its cause.
std::int16_t WritePpm(const Picture& picture, const std::string& hostPath)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(hostPath.c_str(), "wb"), std::fclose);
    if (!out) return DEC_DISK_FULL;
    bool ok = std::fprintf(out.get(), "P6\n%d %d\n255\n", picture.width, picture.height) > 0;
    std::vector<BYTE> line(picture.lineBytes());
    for (std::int32_t y = 0; ok && y < picture.height; ++y) {
        const BYTE* src = &picture.bgr[y * picture.lineBytes()];
        for (std::size_t i = 0; i < line.size(); i += 3) {
            // Picture lines hold blue first and P6 wants red first, so bytes 0 and 2 of each pixel
            // trade places.
            line[i] = src[i + 2];
            line[i + 1] = src[i + 1];
            line[i + 2] = src[i];
        }
        ok = std::fwrite(line.data(), 1, line.size(), out.get()) == line.size();
    }
    ok = ok && std::fflush(out.get()) == 0;
    // release() keeps the deleter from closing the file a second time. The close stands before ok,
    // so it runs even after a failed write.
    return std::fclose(out.release()) == 0 && ok ? DEC_OK : DEC_DISK_FULL;
}
