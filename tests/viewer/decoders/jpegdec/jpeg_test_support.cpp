/*
 * Runs the decoder on byte buffers, drives the cjpeg and djpeg programs through the shell, and
 * assembles small JPEG segments by hand. A pixel decode reads the same bytes twice: the first pass
 * only learns the size, from which the buffers are made, and in the second the put callback copies
 * bands into one R,G,B picture. Pictures travel to and from the two programs as numbered files in
 * a temporary directory. The segment builders return or append plain bytes, so a test can join
 * them into a stream.
 */
#include "jpeg_test_support.h"
#include "tests/support/pnm_file.h"
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace jpegtest {

namespace {

// The read position in a borrowed buffer, which must outlive the decode. A `piece` of 0 sets no
// bound.
struct Memory {
    const Bytes* bytes;
    std::size_t pos = 0;
    std::size_t piece = 0;
};

// Hands over the smallest of the size asked for, the bytes left and `piece`. With 10 bytes left
// and a piece of 7, large requests get 7, then 3, then 0 at the end.
long ReadMemory(void* context, std::uint8_t* dst, long size)
{
    auto* m = static_cast<Memory*>(context);
    std::size_t left = m->bytes->size() - m->pos;
    std::size_t n = static_cast<std::size_t>(size) < left ? static_cast<std::size_t>(size) : left;
    if (m->piece && n > m->piece) n = m->piece;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(dst, m->bytes->data() + m->pos, n);
    m->pos += n;
    return static_cast<long>(n);
}

// `seen` has one byte per pixel; left empty, it tells PutBand to record placements only.
struct Sink {
    Decoded* out;
    int stopAfter;
    std::vector<std::uint8_t> seen;
};

std::int16_t PutBand(void* context, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                     std::int16_t lineBytes, std::uint8_t* bits)
{
    auto* s = static_cast<Sink*>(context);
    Decoded& d = *s->out;
    // Recorded before the stop test, so the band that reaches `stopAfter` is itself counted.
    d.bands.push_back({x, y, w, h, lineBytes});
    if (s->seen.empty()) return s->stopAfter >= 0 && static_cast<int>(d.bands.size()) >= s->stopAfter ? 100 : 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int px = x + i, py = y + j;
            // Pixels outside the declared picture are neither stored nor counted, so a band that
            // overhangs shows up as a wrong `pixelsDelivered` only if real pixels are lacking.
            if (px < 0 || py < 0 || px >= d.width || py >= d.height) continue;
            std::size_t at = static_cast<std::size_t>(py) * d.width + px;
            if (s->seen[at]) ++d.pixelsTwice;
            s->seen[at] = 1;
            ++d.pixelsDelivered;
            // Bands hold B,G,R, so the outer two bytes change places. With 1920 line bytes, pixel
            // 2 of row 1 starts at 1926.
            const std::uint8_t* p = bits + j * lineBytes + i * 3;
            d.rgb[at * 3 + 0] = p[2];
            d.rgb[at * 3 + 1] = p[1];
            d.rgb[at * 3 + 2] = p[0];
        }
    if (s->stopAfter >= 0 && static_cast<int>(d.bands.size()) >= s->stopAfter) return 100;
    return 0;
}

} // namespace

Decoded DecodeBytes(const Bytes& file, std::int16_t mode, const jpegdec::Kernels* kernels, int stopAfter,
                    std::size_t piece)
{
    // One decoder serves all calls in the process, so each decode also runs on whatever state the
    // one before it left.
    static jpegdec::Decoder* decoder = jpegdec::NewDecoder();
    Decoded d;
    Memory m{&file, 0, piece};
    DECODESIZE size{0, 0};
    jpegdec::DecodeRequest info;
    info.read = ReadMemory;
    info.readContext = &m;
    // Only the pixel bit is dropped; the other mode bits stay, so the size is asked for with the
    // same choice of picture as the decode that follows.
    info.mode = static_cast<std::int16_t>(mode & ~DECODE_PIXELS);
    info.size = &size;
    info.kernels = kernels;
    std::int16_t r = jpegdec::Decode(*decoder, info);
    d.width = size.width;
    d.height = size.height;
    // A refusal in the size pass ends here too, with its result code and no bands.
    if (!(mode & DECODE_PIXELS) || r != 0) {
        d.result = r;
        return d;
    }
    // Pictures too large to hold are only followed band by band.
    std::size_t pixels = static_cast<std::size_t>(d.width) * d.height;
    // The limit is 67108864 pixels, so 8192 x 8192 is still assembled, at three bytes each.
    bool assemble = pixels <= (std::size_t{1} << 26);
    Sink sink{&d, stopAfter, std::vector<std::uint8_t>(assemble ? pixels : 0)};
    if (assemble) d.rgb.assign(pixels * 3, 0);
    // The first reader has moved on, so the second pass needs one that starts at byte 0.
    Memory m2{&file, 0, piece};
    jpegdec::DecodeRequest rq;
    rq.read = ReadMemory;
    rq.readContext = &m2;
    rq.mode = mode;
    rq.put = PutBand;
    rq.putContext = &sink;
    rq.kernels = kernels;
    d.result = jpegdec::Decode(*decoder, rq);
    return d;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

namespace {

// Parses a binary PPM (P6) or PGM (P5), the latter widened to R,G,B.
bool ParsePnm(const Bytes& data, int& width, int& height, std::vector<std::uint8_t>& rgb)
{
    tstest::PnmPicture pnm;
    if (!tstest::ParsePnm(data, pnm)) return false;
    width = pnm.width;
    height = pnm.height;
    rgb = std::move(pnm.rgb);
    return true;
}

// Returns the raw status of std::system; callers only test it for 0, which means the command ran
// and succeeded.
int Run(const std::string& command) { return std::system(command.c_str()); }

} // namespace

std::string TempDir()
{
    // One directory per test process, removed with everything in it at exit.
    static const tstest::TempDir dir("jpegdec_test");
    // The callers put the process id in their file names, which keeps processes apart when they
    // share the fallback directory.
    return dir.ok() ? dir.path() : std::string("/tmp");
}

bool RunDjpeg(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb)
{
    static int counter = 0;
    std::string out = TempDir() + "/djpeg_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".pnm";
    if (Run("djpeg -dct int -nosmooth -outfile '" + out + "' '" + path + "' 2>/dev/null") != 0) return false;
    Bytes data = ReadFileBytes(out);
    std::remove(out.c_str());
    return ParsePnm(data, width, height, rgb);
}

// The generator's sequence is fixed by the C++ standard, so equal sizes and seeds give equal
// pictures.
std::vector<std::uint8_t> TestPicture(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* q = &p[(static_cast<std::size_t>(y) * width + x) * 3];
            int noise = static_cast<int>(rng() % 24);
            // The ramp plus noise wraps past 255 (255 + 5 gives 4), which makes hard edges at the
            // right. The divisor is 1 for a one-pixel width, to avoid dividing by zero.
            q[0] = static_cast<std::uint8_t>((x * 255 / (width > 1 ? width - 1 : 1) + noise) & 0xFF);
            q[1] = static_cast<std::uint8_t>(((x / 7 + y / 5) % 2) ? 220 - noise : 30 + noise);
            q[2] = static_cast<std::uint8_t>((y * 255 / (height > 1 ? height - 1 : 1)) ^ (noise * 3));
        }
    return p;
}

// Writes the pixels as a binary PNM file and reads back what cjpeg makes of it. A failed command
// or an empty result gives false.
bool Cjpeg(const std::vector<std::uint8_t>& pixels, int width, int height, bool grey, const std::string& options,
           Bytes& out)
{
    static int counter = 0;
    std::string base = TempDir() + "/cjpeg_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    std::string header = std::string(grey ? "P5" : "P6") + "\n" + std::to_string(width) + " " +
                         std::to_string(height) + "\n255\n";
    Bytes pnm(header.begin(), header.end());
    if (grey) {
        // Grey takes the green byte of each pixel, the channel with the checkered pattern.
        for (std::size_t i = 0; i < pixels.size(); i += 3) pnm.push_back(pixels[i + 1]);
    } else {
        pnm.insert(pnm.end(), pixels.begin(), pixels.end());
    }
    if (!WriteFileBytes(base + ".pnm", pnm)) return false;
    // The options stay unquoted so that the shell splits them into separate arguments.
    int rc = Run("cjpeg " + options + " -outfile '" + base + ".jpg' '" + base + ".pnm' 2>/dev/null");
    out = ReadFileBytes(base + ".jpg");
    std::remove((base + ".pnm").c_str());
    std::remove((base + ".jpg").c_str());
    return rc == 0 && !out.empty();
}

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    Difference d;
    if (a.size() != b.size() || a.empty()) {
        // 256 is above any difference of two bytes, so a check on the maximum fails for pictures
        // of unequal size; the mean stays 0.
        d.maximum = 256;
        return d;
    }
    long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int diff = std::abs(a[i] - b[i]);
        sum += diff;
        if (diff > d.maximum) d.maximum = diff;
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(a.size());
    return d;
}

void PutMarker(Bytes& b, int marker)
{
    b.push_back(0xFF);
    b.push_back(static_cast<std::uint8_t>(marker));
}

void PutSegment(Bytes& b, int marker, const Bytes& payload)
{
    PutMarker(b, marker);
    // The length counts its own two bytes but not the marker: a payload of 65 bytes is stored as
    // 67.
    std::size_t n = payload.size() + 2;
    b.push_back(static_cast<std::uint8_t>(n >> 8));
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), payload.begin(), payload.end());
}

Bytes FrameHeader(int marker, int precision, int width, int height, const std::vector<int>& sampling,
                  const std::vector<int>& quant)
{
    // Height comes before width, both high byte first: 32768 is stored as 0x80 0x00.
    Bytes p{static_cast<std::uint8_t>(precision), static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
            static_cast<std::uint8_t>(sampling.size())};
    for (std::size_t c = 0; c < sampling.size(); ++c) {
        // Components are numbered from 1, as in ScanHeader. `quant` needs an entry for each entry
        // of `sampling`.
        p.push_back(static_cast<std::uint8_t>(c + 1));
        p.push_back(static_cast<std::uint8_t>(sampling[c]));
        p.push_back(static_cast<std::uint8_t>(quant[c]));
    }
    Bytes b;
    PutSegment(b, marker, p);
    return b;
}

Bytes QuantTable(int number, int value)
{
    // The high four bits of this byte are the precision, so a number of 0x20 declares precision 2.
    // The 64 equal values make their zigzag order irrelevant.
    Bytes p{static_cast<std::uint8_t>(number)};
    p.insert(p.end(), 64, static_cast<std::uint8_t>(value));
    Bytes b;
    PutSegment(b, 0xDB, p);
    return b;
}

Bytes FlatHuffTables(int number)
{
    // DC: one code "0" of length 1 for category 0; AC: one code "0" for EOB.
    Bytes p;
    for (int cls = 0; cls < 2; ++cls) {
        // Class 0 is DC and class 1 is AC, in the high four bits. Symbol 0x00 means category 0 in
        // one and end of block in the other, so the same bytes serve both.
        p.push_back(static_cast<std::uint8_t>(cls << 4 | number));
        p.push_back(1);
        p.insert(p.end(), 15, 0);
        p.push_back(0x00);
    }
    Bytes b;
    PutSegment(b, 0xC4, p);
    return b;
}

Bytes ScanHeader(const std::vector<int>& tables)
{
    Bytes p{static_cast<std::uint8_t>(tables.size())};
    for (std::size_t c = 0; c < tables.size(); ++c) {
        p.push_back(static_cast<std::uint8_t>(c + 1));
        // Each entry holds the DC table number in the high four bits and the AC number in the low
        // four.
        p.push_back(static_cast<std::uint8_t>(tables[c]));
    }
    // Coefficients 0 to 63 without successive approximation, the values of a sequential scan.
    p.push_back(0);
    p.push_back(63);
    p.push_back(0);
    Bytes b;
    PutSegment(b, 0xDA, p);
    return b;
}

} // namespace jpegtest
