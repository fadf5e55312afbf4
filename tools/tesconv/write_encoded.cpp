// The output formats of the viewer's encoder libraries: each writes through
// its library's format procedure, as the viewer saves, loaded by name from
// the program directory.
//
// JPEG levels and DIB depths are picked by a tag before the extension:
// "photo.q5.jpg" is level 5 (no tag: level 3, the encoder's default);
// "photo.8bit.bmp" is the 8-bit DIB (1, 4, 8, 15, 16, 24, 32; no tag: the
// plain 24-bit writer); "photo.grey.png" and "photo.8bit.png" are the grey
// and palette PNGs (no tag: RGB); "photo.q90.webp" is WebP at quality 90
// (0-100; no tag: 80) and "photo.lossless.webp" the lossless one.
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
#include "viewer/encoders/webpenc/webpenc_entries.h"

namespace {

// The encoder's save callback has no argument for a context, so WriteEncodedJpeg leaves its open
// file here for SaveToFile. It is set only around the encode call, and since there is one pointer
// for the process, only one JPEG can be encoded at a time.
OutputFile* g_jpegFile = nullptr;

// Called by the JPEG encoder with each run of finished bytes. It needs g_jpegFile to be set.
std::int16_t SaveToFile(std::int16_t count, BYTE* bytes)
{
    g_jpegFile->write(bytes, static_cast<std::size_t>(count));
    return DEC_OK; // a short write shows when the file is finished
}

// Keeps a library loaded for as long as the object lives. LoadLibrary reports failure as a value
// below 32, so both the destructor and Proc test for that. A procedure obtained from Proc must not
// be called once the object is gone, and copying is barred because two owners would free the same
// handle twice.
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

// The encoder procedures take 16-bit signed sizes, so 32767 is the largest side they can be given.
// Callers test this before narrowing, since a width of 40000 would otherwise arrive as a negative
// number.
bool SizeFits(std::int32_t width, std::int32_t height)
{
    return width >= 1 && height >= 1 && width <= 32767 && height <= 32767;
}

// Runs a format procedure of `library` on the picture.
std::int16_t RunFormat(const char* library, const char* procedure, ENCODEGETPROC get, std::int32_t width,
    std::int32_t height, const std::string& dosPath)
{
    if (!SizeFits(width, height)) return DEC_UNSUPPORTED;
    Library lib(library);
    const auto encode = ts::ProcAs<ENCODEPROC>(lib.Proc(procedure));
    if (encode == nullptr)
        return DEC_OPEN_FAILED;
    // lib is destroyed only after this call has returned, so the encoder's code stays loaded while
    // it runs.
    return encode(0, dosPath.c_str(), get, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
}

// The DIB encoder's procedure of each depth tag.
struct Depth {
    const char* tag;
    const char* procedure;
};
// The position in this table is the index WriteDibDepth is instantiated with, so a new depth needs
// an entry here and one at the same position in kDepthWriters.
constexpr Depth kDepths[] = {{"1bit", "BITMAPENCODE1"}, {"4bit", "BITMAPENCODE4"}, {"8bit", "BITMAPENCODE8"},
    {"15bit", "BITMAPENCODE15"}, {"16bit", "BITMAPENCODE16"}, {"24bit", "BITMAPENCODEF"}, {"32bit", "BITMAPENCODE32"}};

// The writer signature has no parameter for the depth, so the depth is fixed at compile time as an
// index into kDepths. WriteDibDepth<2>, for instance, runs BITMAPENCODE8.
template <int kIndex>
std::int16_t WriteDibDepth(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    return RunFormat("dibenc.dll", kDepths[kIndex].procedure, get, width, height, dosPath);
}

// Entry i must be the writer for kDepths[i]: TaggedDibWriter finds the tag in one table and
// returns the writer from the other.
constexpr PullWriter kDepthWriters[] = {WriteDibDepth<0>, WriteDibDepth<1>, WriteDibDepth<2>, WriteDibDepth<3>,
    WriteDibDepth<4>, WriteDibDepth<5>, WriteDibDepth<6>};

} // namespace

// Peels the path from the outside in and returns the tag in lower case, or "" when there is none.
// "C:\a.b\photo.Q5.jpg.tesconv-123" becomes "photo.Q5.jpg.tesconv-123", "photo.Q5.jpg", "photo.Q5"
// and at last "q5"; "out.jpg" is left as "out", which has no dot and so no tag.
std::string StemTag(const std::string& path)
{
    // The folder goes first, so that a dot in a folder's name is not taken for the start of a tag
    // or an extension.
    const std::size_t slash = path.find_last_of("\\/");
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    // The path tesconv hands over carries its temporary suffix after the
    // real extension: "out.q5.jpg.tesconv-123".
    const std::size_t temp = stem.find(".tesconv-");
    // This must come before the extension is cut, or the last dot would be the one of the
    // temporary suffix and "jpg" would be read as the tag.
    if (temp != std::string::npos) stem.erase(temp);
    const std::size_t extension = stem.rfind('.');
    if (extension != std::string::npos && extension > 0) stem.erase(extension);
    const std::size_t dot = stem.rfind('.');
    std::string tag = dot == std::string::npos ? "" : stem.substr(dot + 1);
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
    return tag;
}

// Returns nullptr when the name has no tag or one that is not a depth, which tells the caller to
// choose another writer.
PullWriter TaggedDibWriter(const std::string& name)
{
    const std::string tag = StemTag(name);
    for (std::size_t i = 0; i < std::size(kDepths); ++i)
        if (tag == kDepths[i].tag) return kDepthWriters[i];
    return nullptr;
}

// Unlike the writers that use RunFormat, this one opens the file itself and receives the encoded
// bytes through SaveToFile. The quality level comes from the tag in the path.
std::int16_t WriteEncodedJpeg(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    const std::string tag = StemTag(dosPath);
    int level = ts::jpegenc::kDefaultLevel;
    // Only "q" with a single digit counts: "q5" gives level 5, while "q" or "q12" leaves the
    // default level in place.
    if (tag.size() == 2 && tag[0] == 'q' && std::isdigit(static_cast<unsigned char>(tag[1])))
        level = tag[1] - '0';
    if (!SizeFits(width, height)) return DEC_UNSUPPORTED;
    Library lib("jpegenc.dll");
    const auto encode = ts::ProcAs<_ENCODEJPEGPROC>(lib.Proc("_EncodeJpeg"));
    if (encode == nullptr)
        return DEC_OPEN_FAILED;
    // The file is opened only after the encoder has been found, so a missing library is reported
    // before any output is touched.
    OutputFile out(dosPath);
    if (!out.opened()) return DEC_OPEN_FAILED;
    g_jpegFile = &out;
    const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
    std::int16_t r = encode(SaveToFile, get, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height),
        static_cast<std::int16_t>(q.mode), static_cast<std::int16_t>(q.scale));
    // The pointer refers to a local object and must not outlive it.
    g_jpegFile = nullptr;
    // The file is finished even after a failed encode. The encoder's own error is reported first;
    // the file's result, which shows short writes, counts only when the encoder succeeded.
    const std::int16_t written = out.finish();
    return r == DEC_OK ? written : r;
}

// This and the next two writers differ only in the procedure they name, which sets how the RGB
// samples are laid out in the file.
std::int16_t WriteRgbDot(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    return RunFormat("rgbenc.dll", "RGBDOTENCODE", get, width, height, dosPath);
}

std::int16_t WriteRgbLine(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    return RunFormat("rgbenc.dll", "RGBLINEENCODE", get, width, height, dosPath);
}

std::int16_t WriteRgbPlane(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    return RunFormat("rgbenc.dll", "RGBPLANEENCODE", get, width, height, dosPath);
}

std::int16_t WritePngRgb(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    return RunFormat("pngenc.dll", "PNGENCODEF", get, width, height, dosPath);
}
std::int16_t WritePngGrey(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    return RunFormat("pngenc.dll", "PNGENCODEGREY", get, width, height, dosPath);
}
std::int16_t WritePngPalette(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    return RunFormat("pngenc.dll", "PNGENCODE8", get, width, height, dosPath);
}

// Passes the quality as a number from 0 to 100, with -1 standing for lossless. A tag of another
// form is ignored and leaves 80, but a number above 100 is refused.
std::int16_t WriteEncodedWebp(ENCODEGETPROC get, std::int32_t width, std::int32_t height, const std::string& dosPath)
{
    const std::string tag = StemTag(dosPath);
    int quality = 80;
    if (tag == "lossless") {
        quality = -1;
    } else if (tag.size() >= 2 && tag.size() <= 4 && tag[0] == 'q' &&
        std::all_of(tag.begin() + 1, tag.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        // The length test above allows one to three digits, so stoi always gets a number and
        // cannot overflow. "q90" gives 90 and "q101" is refused, while "q1000" is too long to
        // count as a quality tag and leaves 80.
        quality = std::stoi(tag.substr(1));
        if (quality > 100) return DEC_UNSUPPORTED;
    }
    if (!SizeFits(width, height)) return DEC_UNSUPPORTED;
    Library lib("webpenc.dll");
    const auto encode = ts::ProcAs<_ENCODEWEBPPROC>(lib.Proc("_ENCODEWEBP"));
    if (encode == nullptr) return DEC_OPEN_FAILED;
    // The encoder gets the path and writes the file itself, so no OutputFile is needed here.
    return encode(dosPath.c_str(), get, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height),
        static_cast<std::int16_t>(quality));
}
