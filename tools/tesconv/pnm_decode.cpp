#include "tools/tesconv/pnm_decode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "common/imaging/bounded_reader.h"
#include "tools/tesconv/row_order.h"
#include "viewer/decoders/common/decode_entry.h"

namespace {

constexpr unsigned kMaxHeight = 32767; // what DECODESIZE can say
constexpr unsigned kMaxWidth = 32767 / 3; // a line's bytes must fit DECODEPUT's lineBytes
constexpr std::size_t kStripBytes = 256u << 10; // lines delivered at a time

DecoderFileMarker gPnmFile;

struct PnmHeader {
    bool plain = false; // decimal samples (P2, P3)
    int channels = 3; // 1 grey, 3 R, G, B
    std::int32_t width = 0, height = 0;
    unsigned maxValue = 0;
    std::uint64_t rasterOffset = 0;
};

bool IsSpace(BYTE c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and comments (# to the end of the line).
void SkipSpace(ts::imaging::BoundedReader& in)
{
    while (in.remaining() > 0) {
        BYTE c = in.u8();
        if (c == '#') {
            while (in.remaining() > 0 && c != '\n' && c != '\r') c = in.u8();
        } else if (!IsSpace(c)) {
            in.seek(in.position() - 1);
            return;
        }
    }
}

// A decimal number of at most `limit`; false when there is none or it is
// larger.
bool ReadNumber(ts::imaging::BoundedReader& in, unsigned limit, unsigned& value)
{
    SkipSpace(in);
    value = 0;
    int digits = 0;
    while (in.remaining() > 0) {
        const BYTE c = in.u8();
        if (!std::isdigit(c)) {
            in.seek(in.position() - 1);
            break;
        }
        value = value * 10 + unsigned(c - '0');
        if (value > limit) return false;
        ++digits;
    }
    return digits > 0;
}

std::int16_t ReadHeader(ts::imaging::BoundedReader& in, PnmHeader& h)
{
    const BYTE p = in.u8(), kind = in.u8();
    if (p != 'P' || (kind != '2' && kind != '3' && kind != '5' && kind != '6')) return DEC_BAD_MARKER;
    h.plain = kind == '2' || kind == '3';
    h.channels = kind == '3' || kind == '6' ? 3 : 1;
    unsigned w = 0, ht = 0;
    if (!ReadNumber(in, 65535, w) || !ReadNumber(in, kMaxHeight, ht) || !ReadNumber(in, 65535, h.maxValue))
        return in.remaining() == 0 ? DEC_EARLY_END : DEC_UNSUPPORTED;
    if (w == 0 || ht == 0 || h.maxValue == 0) return DEC_UNSUPPORTED;
    if (w > kMaxWidth) return DEC_LINE_TOO_LONG;
    h.width = std::int32_t(w);
    h.height = std::int32_t(ht);
    // One white-space byte ends the header of a raw file.
    if (in.remaining() == 0 || !IsSpace(in.u8())) return DEC_EARLY_END;
    h.rasterOffset = in.position();
    return DEC_OK;
}

// Sample value -> byte, rounded: value x 255 / max.
std::vector<BYTE> ScaleTable(unsigned maxValue)
{
    std::vector<BYTE> t(65536, 255);
    for (unsigned v = 0; v <= maxValue; ++v) t[v] = BYTE((v * 255u + maxValue / 2) / maxValue);
    return t;
}

// Where the strips of B, G, R lines go: a buffer of the reader's own handed
// to DECODEPUT, or the rows of a RowTarget, filled where they lie.
struct StripOutput {
    DECODEPUTPROC put = nullptr;
    RowTarget* target = nullptr;
};

// Delivers the picture in strips of whole B, G, R lines. `fill(lines, n)`
// makes the strip's n lines; `next(samples, n)` fills n samples of the file.
// Either is false when the file ends first: the decode then stops with
// DEC_EARLY_END.
template <class FillStrip>
std::int16_t DeliverStrips(const PnmHeader& h, const StripOutput& out, FillStrip&& fill)
{
    const std::size_t lineBytes = 3 * std::size_t(h.width);
    const auto linesPerStrip = std::int32_t(std::max<std::size_t>(1, kStripBytes / lineBytes));
    if (out.target != nullptr) {
        for (std::int32_t y = 0; y < h.height;) {
            BYTE* lines = nullptr;
            const std::int32_t n = out.target->reserve(y, std::min(linesPerStrip, h.height - y), lines);
            if (n <= 0) return DEC_CANCELLED;
            if (!fill(lines, n)) return DEC_EARLY_END;
            y += n;
        }
        return DEC_OK;
    }
    std::vector<BYTE> lines(lineBytes * std::size_t(std::min(linesPerStrip, h.height)));
    for (std::int32_t y = 0; y < h.height;) {
        const std::int32_t n = std::min(linesPerStrip, h.height - y);
        if (!fill(lines.data(), n)) return DEC_EARLY_END;
        if (std::int16_t answer = out.put(
                0, std::int16_t(y), std::int16_t(h.width), std::int16_t(n), std::int16_t(lineBytes), lines.data()))
            return answer;
        y += n;
    }
    return DEC_OK;
}

template <class NextSamples>
std::int16_t Deliver(const PnmHeader& h, const StripOutput& out, NextSamples&& next)
{
    const std::size_t lineBytes = 3 * std::size_t(h.width), samplesPerLine = std::size_t(h.channels) * h.width;
    std::vector<BYTE> samples(samplesPerLine);
    return DeliverStrips(h, out, [&](BYTE* line, std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i, line += lineBytes) {
            if (!next(samples.data(), samplesPerLine)) return false;
            if (h.channels == 3)
                SwapRedBlue(samples.data(), line, std::size_t(h.width));
            else
                for (std::int32_t x = 0; x < h.width; ++x) line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = samples[x];
        }
        return true;
    });
}

std::int16_t DeliverRaw(ts::imaging::BoundedReader& in, const PnmHeader& h, const StripOutput& out)
{
    const std::size_t sampleBytes = h.maxValue > 255 ? 2 : 1;
    const bool plainBytes = h.maxValue == 255;
    const std::uint64_t rasterBytes = sampleBytes * std::uint64_t(h.channels) * std::uint64_t(h.width) * h.height;
    if (!in.holds(h.rasterOffset, rasterBytes)) return DEC_EARLY_END; // nothing of a cut file is delivered
    std::uint64_t at = h.rasterOffset;
    if (plainBytes && h.channels == 3) {
        // R, G, B bytes as the file holds them: a whole strip read at once
        // and turned to B, G, R where it lies.
        const std::size_t lineBytes = 3 * std::size_t(h.width);
        return DeliverStrips(h, out, [&](BYTE* lines, std::int32_t n) {
            const std::size_t bytes = lineBytes * std::size_t(n);
            const bool whole = in.readAt(at, lines, bytes) == bytes;
            at += bytes;
            if (whole) SwapRedBlue(lines, lines, bytes / 3);
            return whole;
        });
    }
    const std::vector<BYTE> scale = ScaleTable(h.maxValue);
    std::vector<BYTE> raw;
    return Deliver(h, out, [&](BYTE* samples, std::size_t n) {
        if (plainBytes) {
            const bool whole = in.readAt(at, samples, n) == n;
            at += n;
            return whole;
        }
        raw.resize(n * sampleBytes);
        const bool whole = in.readAt(at, raw.data(), raw.size()) == raw.size();
        at += raw.size();
        if (!whole) return false;
        if (sampleBytes == 1)
            for (std::size_t i = 0; i < n; ++i) samples[i] = scale[raw[i]];
        else
            for (std::size_t i = 0; i < n; ++i) samples[i] = scale[unsigned(raw[2 * i]) << 8 | raw[2 * i + 1]];
        return whole;
    });
}

std::int16_t DeliverPlain(ts::imaging::BoundedReader& in, const PnmHeader& h, const StripOutput& out)
{
    const std::vector<BYTE> scale = ScaleTable(h.maxValue);
    in.seek(h.rasterOffset);
    return Deliver(h, out, [&](BYTE* samples, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            unsigned v = 0;
            if (!ReadNumber(in, 65535, v)) return false;
            samples[i] = scale[v];
        }
        return true;
    });
}

std::int16_t ReadPixels(HFILE file, std::int16_t mode, void FAR* arg, const StripOutput& out)
{
    ts::imaging::FileSource source(file);
    ts::imaging::BoundedReader in(source);
    PnmHeader h;
    if (std::int16_t r = ReadHeader(in, h)) return r;
    if (!WantsPixels(mode)) {
        auto* size = static_cast<DECODESIZE*>(arg);
        size->width = std::int16_t(h.width);
        size->height = std::int16_t(h.height);
        return DEC_OK;
    }
    return h.plain ? DeliverPlain(in, h, out) : DeliverRaw(in, h, out);
}

std::int16_t ReadPnm(HFILE file, std::int16_t mode, void FAR* arg)
{
    const StripOutput out{WantsPixels(mode) ? reinterpret_cast<DECODEPUTPROC>(arg) : nullptr, nullptr};
    return ReadPixels(file, mode, arg, out);
}

std::int16_t ReadPnmInto(HFILE file, std::int16_t mode, void FAR* arg)
{
    return ReadPixels(file, mode, arg, StripOutput{nullptr, static_cast<RowTarget*>(arg)});
}

} // namespace

bool IsPnmExtension(const std::string& extension)
{
    std::string e = extension;
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e == "ppm" || e == "pgm" || e == "pnm";
}

std::int16_t PnmDecode(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    return RunDecodeEntry(gPnmFile, path, mode, arg, ReadPnm);
}

std::int16_t PnmDecodeInto(LPCSTR path, RowTarget& target)
{
    return RunDecodeEntry(gPnmFile, path, DECODE_PIXELS, &target, ReadPnmInto);
}
