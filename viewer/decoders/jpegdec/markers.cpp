#include "viewer/decoders/jpegdec/markers.h"

#include "viewer/decoders/common/picture_limits.h"

namespace jpegdec {

namespace {

// The mode is a set of flags, each tested by itself, so thumbnail and pixels can be asked for
// together.
bool IsThumbnailMode(std::int16_t mode) { return (mode & DECODE_THUMB_INFO) != 0; }
bool IsDecodeMode(std::int16_t mode) { return (mode & DECODE_PIXELS) != 0; }

// Skips to the first 0xFF 0xD8 0xFF and stops on that last 0xFF.
bool FindStart(Input& in)
{
    // The state is 1 after 0xFF and 2 after 0xFF 0xD8. A repeated 0xFF keeps it at 1, so 0xFF 0xFF
    // 0xD8 0xFF is still found.
    int state = 0;
    for (;;) {
        int b = in.peek();
        if (b < 0) return false;
        if (state == 2 && b == 0xFF) return true;
        in.byte();
        if (b == 0xFF) state = 1;
        else if (state == 1 && b == 0xD8) state = 2;
        else state = 0;
    }
}

// Skips the rest of a segment after its length, then any bytes up to the
// next 0xFF.
std::int16_t SkipSegment(Input& in, long length, long alreadyRead = 0)
{
    // The length counts its own two bytes. A smaller value than those plus the bytes already read
    // would make the subtraction below negative, and the cast would turn it into a huge count.
    if (length < 2 + alreadyRead) return DEC_EARLY_END;
    if (!in.skip(static_cast<std::size_t>(length - 2 - alreadyRead))) return DEC_EARLY_END;
    for (;;) {
        int b = in.peek();
        if (b < 0) return DEC_EARLY_END;
        if (b == 0xFF) return DEC_OK;
        in.byte();
    }
}

// An Adobe segment tells whether three components are Y, Cb, Cr or R, G, B.
std::int16_t ReadAdobe(Decoder& d)
{
    Input& in = d.input;
    long length = in.u16();
    if (length < 0) return DEC_EARLY_END;
    // The 2 length bytes and the 12 read below make 14; a shorter segment is passed over without a
    // look at its name.
    if (length < 14) return SkipSegment(in, length);
    std::uint8_t head[12];
    for (std::uint8_t& b : head) {
        int v = in.byte();
        if (v < 0) return DEC_EARLY_END;
        b = static_cast<std::uint8_t>(v);
    }
    if (head[0] == 'A' && head[1] == 'd' && head[2] == 'o' && head[3] == 'b' && head[4] == 'e')
        d.adobeTransform = head[11];
    return SkipSegment(in, length, 12);
}

std::int16_t ReadFrame(Decoder& d, int marker)
{
    Input& in = d.input;
    long length = in.u16();
    int precision = in.byte();
    long height = in.u16();
    long width = in.u16();
    int count = in.byte();
    if (length < 0 || precision < 0 || height < 0 || width < 0 || count < 0) return DEC_EARLY_END;
    // A length that cannot hold the components it announces is a short segment.
    if (length < 8 + 3L * count) return DEC_EARLY_END;
    // Sequential Huffman frames of 8-bit samples are decoded: baseline, and
    // extended (which differs only in allowing 16-bit quantisers, read the
    // same way). Progressive, lossless, hierarchical and arithmetic frames and
    // 12-bit samples are refused.
    if ((marker != 0xC0 && marker != 0xC1) || precision != 8) return DEC_UNSUPPORTED;
    if (count != 1 && count != 3) return DEC_UNSUPPORTED;
    if (!SideFits(width) || !SideFits(height)) return DEC_UNSUPPORTED;  // the 16-bit size record
    Frame f;
    f.width = static_cast<int>(width);
    f.height = static_cast<int>(height);
    f.count = count;
    int ids[3] = {0, 0, 0};
    for (int c = 0; c < count; ++c) {
        int id = in.byte();
        ids[c] = id;
        int sampling = in.byte();
        int table = in.byte();
        if (id < 0 || sampling < 0 || table < 0) return DEC_EARLY_END;
        if (table > 3) return DEC_UNSUPPORTED;
        f.comp[c].h = sampling >> 4;
        f.comp[c].v = sampling & 0x0F;
        f.comp[c].quant = table;
    }
    if (count == 1) {
        // One component is one block per MCU whatever its factors say.
        f.comp[0].h = f.comp[0].v = 1;
        f.layout = kGrey;
    } else if (d.adobeTransform == 0 || (ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B')) {
        // Stored as R, G, B: no colour step, every component like luma.
        for (int c = 0; c < 3; ++c)
            if (f.comp[c].h != 1 || f.comp[c].v != 1) return DEC_UNSUPPORTED;
        f.layout = kRgb;
    } else {
        for (int c = 1; c < 3; ++c)
            if (f.comp[c].h != 1 || f.comp[c].v != 1) return DEC_UNSUPPORTED;
        int hv = f.comp[0].h * 16 + f.comp[0].v;
        if (hv == 0x11) f.layout = kColour11;
        else if (hv == 0x21) f.layout = kColour21;
        else if (hv == 0x22) f.layout = kColour22;
        else if (hv == 0x41) f.layout = kColour41;
        else return DEC_UNSUPPORTED;
    }
    f.mcuWidth = 8 * f.comp[0].h;
    f.mcuHeight = 8 * f.comp[0].v;
    f.present = true;
    d.frame = f;
    return DEC_OK;
}

// Tables follow one another until a byte 0xFF, which is left for the marker loop.
std::int16_t ReadQuantTables(Decoder& d)
{
    Input& in = d.input;
    if (in.u16() < 0) return DEC_EARLY_END;
    for (;;) {
        int b = in.peek();
        if (b < 0) return DEC_EARLY_END;
        // The segment ends at this byte, not at its stated length. No table can start with 0xFF,
        // as both halves would be 15 and the test below refuses that.
        if (b == 0xFF) return DEC_OK;
        in.byte();
        int table = b & 0x0F;
        int precision = b >> 4;
        if (table > 3 || precision > 1) return DEC_UNSUPPORTED;
        for (int k = 0; k < 64; ++k) {
            // A head byte of 0x12 means precision 1 and table 2, so 64 two-byte values follow, 128
            // bytes in all.
            long v = precision == 0 ? in.byte() : in.u16();
            if (v < 0) return DEC_EARLY_END;
            d.quant[table][k] = static_cast<std::uint16_t>(v);
        }
        d.quantDefined[table] = true;
    }
}

std::int16_t ReadHuffTables(Decoder& d)
{
    Input& in = d.input;
    if (in.u16() < 0) return DEC_EARLY_END;
    for (;;) {
        int b = in.peek();
        if (b < 0) return DEC_EARLY_END;
        if (b == 0xFF) return DEC_OK;
        in.byte();
        int cls = b >> 4;
        int number = b & 0x0F;
        if (cls > 1 || number > 3) return DEC_UNSUPPORTED;
        std::uint8_t counts[16];
        int total = 0;
        for (std::uint8_t& c : counts) {
            int v = in.byte();
            if (v < 0) return DEC_EARLY_END;
            c = static_cast<std::uint8_t>(v);
            total += v;
        }
        // Sixteen counts of up to 255 can add up to 4080, but symbols has room for 256, so this
        // test must come before the symbols are read.
        if (total > 256) return DEC_TOO_MANY_TABLES;
        std::uint8_t symbols[256];
        for (int i = 0; i < total; ++i) {
            int v = in.byte();
            if (v < 0) return DEC_EARLY_END;
            symbols[i] = static_cast<std::uint8_t>(v);
        }
        HuffPool& pool = cls == 0 ? d.dcPool : d.acPool;
        // The result is the table's root in the pool, or negative on failure. A later table with
        // the same class and number replaces the root recorded here.
        int root = BuildHuffTable(pool, cls == 1, counts, symbols);
        if (root < 0) return DEC_TOO_MANY_TABLES;
        (cls == 0 ? d.dcDefined : d.acDefined)[number] = root;
    }
}

std::int16_t ReadScanHeader(Decoder& d)
{
    Input& in = d.input;
    long length = in.u16();
    if (length < 0) return DEC_EARLY_END;
    // A header for three components takes 6 + 2 * 3 = 12 bytes. One of length 17 has five more,
    // which are taken to stand before the component count.
    if (length == 17 && !in.skip(5)) return DEC_EARLY_END;
    int count = in.byte();
    if (count < 0) return DEC_EARLY_END;
    Frame& f = d.frame;
    // One interleaved scan must carry every component of the frame.
    if (!f.present || count != f.count) return DEC_UNSUPPORTED;
    // The scan's entries are matched to the frame's components by position. Table numbers are
    // turned into pool roots here, so tables defined after the frame header but before the scan
    // are still found.
    for (int c = 0; c < count; ++c) {
        int selector = in.byte();
        int tables = in.byte();
        if (selector < 0 || tables < 0) return DEC_EARLY_END;
        int dc = tables >> 4, ac = tables & 0x0F;
        if (dc > 3 || ac > 3 || d.dcDefined[dc] < 0 || d.acDefined[ac] < 0) return DEC_UNSUPPORTED;
        if (!d.quantDefined[f.comp[c].quant]) return DEC_UNSUPPORTED;
        f.comp[c].dcTable = d.dcDefined[dc];
        f.comp[c].acTable = d.acDefined[ac];
    }
    // These three bytes give the spectral range and the approximation, which the baseline process
    // fixes. Skipping them leaves the input on the first byte of coded data.
    if (!in.skip(3)) return DEC_EARLY_END;
    return DEC_OK;
}

} // namespace

std::int16_t ParseStream(Decoder& d, const DecodeRequest& request)
{
    Input& in = d.input;
    const bool decode = IsDecodeMode(request.mode);
    if (!FindStart(in)) return DEC_EARLY_END;
    for (;;) {
        if (in.byte() != 0xFF) return DEC_EARLY_END;
        int marker = in.byte();
        if (marker < 0) return DEC_EARLY_END;
        std::int16_t r = DEC_OK;
        switch (marker) {
        case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
        case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
            // A second frame would deliver a picture of another size than the
            // info call reported.
            if (d.frame.present) return DEC_UNSUPPORTED;
            r = ReadFrame(d, marker);
            if (r != DEC_OK) return r;
            // An info call ends at the frame header and needs neither tables nor a scan. ReadFrame
            // has already refused sides that do not fit the record.
            if (!decode) {
                request.size->width = static_cast<std::int16_t>(d.frame.width);
                request.size->height = static_cast<std::int16_t>(d.frame.height);
                return DEC_OK;
            }
            break;
        case 0xC4:
            r = ReadHuffTables(d);
            break;
        case 0xDB:
            r = ReadQuantTables(d);
            break;
        case 0xDD: {
            long length = in.u16();
            long interval = in.u16();
            if (length < 0 || interval < 0) return DEC_EARLY_END;
            d.restartInterval = interval;
            break;
        }
        case 0xDA:
            r = ReadScanHeader(d);
            if (r != DEC_OK) return r;
            // The first scan holds the whole picture: nothing after it is read.
            return DecodeScan(d, request);
        case 0xD9:
            return DEC_EARLY_END;  // the stream ended without a picture
        case 0xE8: {
            long length = in.u16();
            if (length < 0) return DEC_EARLY_END;
            // The test only peeks, so when it fails the segment is still whole and SkipSegment can
            // count from the length. When it holds, the two bytes taken are the embedded start
            // mark, and the loop goes on with the marker behind it.
            if (IsThumbnailMode(request.mode) && length - 2 > 2 && in.peek(0) == 0xFF && in.peek(1) == 0xD8) {
                in.skip(2);  // parse on inside the embedded picture's stream
                break;
            }
            r = SkipSegment(in, length);
            break;
        }
        case 0xEE:
            r = ReadAdobe(d);
            break;
        case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE4: case 0xE5: case 0xE6: case 0xE7:
        case 0xE9: case 0xEA: case 0xEB: case 0xEC: case 0xED: case 0xEF: case 0xFE: {
            long length = in.u16();
            if (length < 0) return DEC_EARLY_END;
            r = SkipSegment(in, length);
            break;
        }
        case 0xDE:
            return DEC_EARLY_END;
        default:
            return DEC_BAD_MARKER;
        }
        if (r != DEC_OK) return r;
    }
}

} // namespace jpegdec
