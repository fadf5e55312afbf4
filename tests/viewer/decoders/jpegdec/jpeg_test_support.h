// Shared by the decoder's tests: decoding bytes in memory through the core,
// the djpeg oracle, cjpeg-made inputs and small hand-built streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/decoders/jpegdec/jpeg_core.h"
#include "viewer/decoders/jpegdec/kernels.h"

namespace jpegtest {

using Bytes = std::vector<std::uint8_t>;

struct Band {
    int x, y, w, h, lineBytes;
};

// What one decode call produced: the result, the size (info modes), every
// band's placement, and the picture assembled from the bands as R,G,B.
struct Decoded {
    std::int16_t result = -1;
    int width = 0, height = 0;
    std::vector<Band> bands;
    std::vector<std::uint8_t> rgb;  // width x height x 3, filled in decode modes
    int pixelsDelivered = 0;
    int pixelsTwice = 0;
};

// The size comes from an info call first in decode modes; `stopAfter` makes
// the put procedure return 100 after that many bands. Pictures of more than
// 2^26 pixels are not assembled.
// `piece` bounds the bytes each read hands over (0: all that is asked for).
Decoded DecodeBytes(const Bytes& file, std::int16_t mode, const jpegdec::Kernels* kernels = nullptr,
                    int stopAfter = -1, std::size_t piece = 0);

Bytes ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

// djpeg -dct int -nosmooth as R,G,B; false when djpeg fails.
bool RunDjpeg(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);

// A smooth test picture with edges (R,G,B), made to show colour and detail.
std::vector<std::uint8_t> TestPicture(int width, int height, unsigned seed = 1);
// Encodes R,G,B (or grey when `grey`) with cjpeg and the given options.
bool Cjpeg(const std::vector<std::uint8_t>& pixels, int width, int height, bool grey, const std::string& options,
           Bytes& out);

struct Difference {
    int maximum = 0;
    double mean = 0;
};
Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

std::string TempDir();
// The shared test data folder (each test's TS_SHARED_DATA).
#ifdef TS_SHARED_DATA
inline std::string SharedData() { return TS_SHARED_DATA; }
#endif

// The plain reference form of the transform and colour arithmetic.
const jpegdec::Kernels& ReferenceKernels();

// Small streams built by hand.
void PutMarker(Bytes& b, int marker);
void PutSegment(Bytes& b, int marker, const Bytes& payload);
Bytes FrameHeader(int marker, int precision, int width, int height, const std::vector<int>& sampling,
                  const std::vector<int>& quant);
Bytes QuantTable(int number, int value);
// A DC table with one category-0 code and an AC table with only end-of-block:
// every block decodes to a flat grey.
Bytes FlatHuffTables(int number);
Bytes ScanHeader(const std::vector<int>& tables);

} // namespace jpegtest
