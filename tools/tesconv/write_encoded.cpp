// The output formats of the viewer's encoder libraries: each writes through
// its library's format procedure, as the viewer saves, loaded by name from
// the program directory.
//
// JPEG levels and DIB depths are picked by a tag before the extension:
// "photo.q5.jpg" is level 5 (no tag: level 3, the encoder's default);
// "photo.8bit.bmp" is the 8-bit DIB (1, 4, 8, 15, 16, 24, 32; no tag: the
// plain 24-bit writer).
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "tools/tesconv/output_file.h"
#include "tools/tesconv/output_formats.h"
#include "viewer/encoders/encode_contract.h"
#include "viewer/encoders/jpegenc/jpeg_tables.h"
#include "viewer/encoders/jpegenc/jpegenc_entries.h"

namespace {

const Picture* g_picture = nullptr;
OutputFile* g_jpegFile = nullptr;

// ENCODEGET over the decoded picture; blocks beyond its edges are left as
// they are (the encoders repeat the edge pixels themselves).
std::int16_t GetFromPicture(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                            BYTE* bits)
{
    const Picture& p = *g_picture;
    const int columns = std::max(0, std::min<int>(w, p.width - x));
    for (int line = 0; line < h && y + line < p.height; ++line)
        std::copy_n(&p.bgr[(static_cast<std::size_t>(y + line) * p.width + x) * 3], 3 * columns,
                    bits + static_cast<std::ptrdiff_t>(line) * lineBytes);
    return 0;
}

std::int16_t SaveToFile(std::int16_t count, BYTE* bytes)
{
    g_jpegFile->write(bytes, static_cast<std::size_t>(count));
    return DEC_OK; // a short write shows when the file is finished
}

// The tag before the extension of a DOS path ("q5" of "Z:\\A\\a.q5.jpg").
std::string StemTag(const std::string& dosPath)
{
    std::string stem = dosPath.substr(dosPath.find_last_of("\\") + 1);
    // The path tesconv hands over carries its temporary suffix after the
    // real extension: "out.q5.jpg.tesconv-123".
    const std::size_t temp = stem.find(".tesconv-");
    if (temp != std::string::npos)
        stem.erase(temp);
    const std::size_t extension = stem.rfind('.');
    if (extension != std::string::npos && extension > 0) stem.erase(extension);
    const std::size_t dot = stem.rfind('.');
    std::string tag = dot == std::string::npos ? "" : stem.substr(dot + 1);
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
    return tag;
}

class Library {
public:
    explicit Library(const char* name) : h_(LoadLibrary(name)) {}
    ~Library()
    {
        if (h_ >= 32)
            FreeLibrary(h_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    FARPROC Proc(const char* name) const { return h_ >= 32 ? GetProcAddress(h_, name) : nullptr; }

private:
    HINSTANCE h_;
};

bool SizeFits(const Picture& p) { return p.width >= 1 && p.height >= 1 && p.width <= 32767 && p.height <= 32767; }

// Runs a format procedure of `library` on the picture.
std::int16_t RunFormat(const char* library, const char* procedure, const Picture& picture, const std::string& dosPath)
{
    if (!SizeFits(picture)) return DEC_UNSUPPORTED;
    Library lib(library);
    const auto encode = ts::ProcAs<ENCODEPROC>(lib.Proc(procedure));
    if (encode == nullptr)
        return DEC_OPEN_FAILED;
    g_picture = &picture;
    return encode(0, dosPath.c_str(), GetFromPicture, static_cast<std::int16_t>(picture.width),
                  static_cast<std::int16_t>(picture.height));
}

} // namespace

std::int16_t WriteEncodedJpeg(const Picture& picture, const std::string& dosPath)
{
    const std::string tag = StemTag(dosPath);
    int level = ts::jpegenc::kDefaultLevel;
    if (tag.size() == 2 && tag[0] == 'q' && std::isdigit(static_cast<unsigned char>(tag[1])))
        level = tag[1] - '0';
    if (!SizeFits(picture))
        return DEC_UNSUPPORTED;
    Library lib("jpegenc.dll");
    const auto encode = ts::ProcAs<_ENCODEJPEGPROC>(lib.Proc("_EncodeJpeg"));
    if (encode == nullptr)
        return DEC_OPEN_FAILED;
    OutputFile out(dosPath);
    if (!out.opened()) return DEC_OPEN_FAILED;
    g_jpegFile = &out;
    g_picture = &picture;
    const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
    std::int16_t r = encode(SaveToFile, GetFromPicture, static_cast<std::int16_t>(picture.width),
        static_cast<std::int16_t>(picture.height), static_cast<std::int16_t>(q.mode),
        static_cast<std::int16_t>(q.scale));
    g_jpegFile = nullptr;
    const std::int16_t written = out.finish();
    return r == DEC_OK ? written : r;
}

std::int16_t WriteEncodedBmp(const Picture& picture, const std::string& dosPath)
{
    struct Depth {
        const char* tag;
        const char* procedure;
    };
    static const Depth kDepths[] = {{"1bit", "BITMAPENCODE1"},   {"4bit", "BITMAPENCODE4"},
                                    {"8bit", "BITMAPENCODE8"},   {"15bit", "BITMAPENCODE15"},
                                    {"16bit", "BITMAPENCODE16"}, {"24bit", "BITMAPENCODEF"},
                                    {"32bit", "BITMAPENCODE32"}};
    const std::string tag = StemTag(dosPath);
    for (const Depth& d : kDepths)
        if (tag == d.tag) return RunFormat("dibenc.dll", d.procedure, picture, dosPath);
    return WriteBmp(picture, dosPath);
}

std::int16_t WriteRgbDot(const Picture& picture, const std::string& dosPath)
{
    return RunFormat("rgbenc.dll", "RGBDOTENCODE", picture, dosPath);
}

std::int16_t WriteRgbLine(const Picture& picture, const std::string& dosPath)
{
    return RunFormat("rgbenc.dll", "RGBLINEENCODE", picture, dosPath);
}

std::int16_t WriteRgbPlane(const Picture& picture, const std::string& dosPath)
{
    return RunFormat("rgbenc.dll", "RGBPLANEENCODE", picture, dosPath);
}
