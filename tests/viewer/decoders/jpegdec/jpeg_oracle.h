// Comparing the decoder with djpeg: the tolerances measured on the shared
// files, which of them the decoder covers, and the check of one file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "jpeg_test_support.h"

namespace jpegtest {

namespace fs = std::filesystem;

// The decoder's transform works on coefficients divided by 8 with 16-bit
// table products, so it departs from djpeg's by rounding: measured over the
// shared files, a mean of 1.4 levels on the photographs (2.6 on the suite's
// quality-100 pictures, where all 64 coefficients carry rounding), a few
// samples per million up to 32 at strong edges, and under 0.1% of samples
// more than 8 levels off.
struct Tolerance {
    int maxLevels;
    double maxMean;
    double maxShareOver8;
};
inline constexpr Tolerance kSuite{24, 3.0, 0.08};
inline constexpr Tolerance kPhotos{40, 1.6, 0.001};
// The made pictures carry hard edges and strong noise: at quality 90 nearly
// every coefficient is non-zero and column sums leave the tables' range, so
// they depart more (measured: mean up to 3.8, maximum 35).
inline constexpr Tolerance kMade{48, 4.5, 0.12};

inline std::vector<fs::path> Files(const std::string& folder)
{
    std::vector<fs::path> files;
    fs::path dir = fs::path(SharedData()) / folder;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".jpg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Whether a file is one the decoder covers, read from its segments by
// length: a sequential Huffman (baseline or extended) 8-bit frame of known height and one component, or of three in one
// interleaved scan with 1x1 chroma and luma 1x1, 2x1, 2x2 or 4x1.
inline bool Decodable(const Bytes& b)
{
    int frame = 0, precision = 0, height = 0, components = 0, scanComponents = 0;
    int sampling[4] = {0, 0, 0, 0};
    for (std::size_t i = 2; i + 4 <= b.size() && b[i] == 0xFF;) {
        int marker = b[i + 1];
        std::size_t length = static_cast<std::size_t>(b[i + 2] << 8 | b[i + 3]);
        if (i + 2 + length > b.size()) break;
        const std::uint8_t* p = &b[i + 4];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            frame = marker;
            precision = p[0];
            height = p[1] << 8 | p[2];  // 0: given later by a DNL segment
            components = p[5];
            for (int c = 0; c < components && c < 4; ++c) sampling[c] = p[6 + c * 3 + 1];
        }
        if (marker == 0xDA) {
            scanComponents = p[0];
            break;
        }
        i += 2 + length;
    }
    if ((frame != 0xC0 && frame != 0xC1) || precision != 8 || height == 0) return false;
    if (components == 1) return true;
    if (components != 3 || scanComponents != 3 || sampling[1] != 0x11 || sampling[2] != 0x11) return false;
    return sampling[0] == 0x11 || sampling[0] == 0x21 || sampling[0] == 0x22 || sampling[0] == 0x41;
}

inline double ShareOver8(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    long over = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) over += std::abs(a[i] - b[i]) > 8;
    return a.empty() ? 1.0 : static_cast<double>(over) / static_cast<double>(a.size());
}

inline void ExpectLikeDjpeg(const fs::path& file, const Tolerance& t, Difference& worst)
{
    int w = 0, h = 0;
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(RunDjpeg(file.string(), w, h, want)) << file;
    Decoded got = DecodeBytes(ReadFileBytes(file.string()), DECODE_PIXELS);
    ASSERT_EQ(got.result, 0) << file;
    ASSERT_EQ(got.width, w) << file;
    ASSERT_EQ(got.height, h) << file;
    EXPECT_EQ(got.pixelsDelivered, w * h) << file;
    EXPECT_EQ(got.pixelsTwice, 0) << file;
    Difference d = Compare(got.rgb, want);
    double over8 = ShareOver8(got.rgb, want);
    EXPECT_LE(d.maximum, t.maxLevels) << file;
    EXPECT_LE(d.mean, t.maxMean) << file;
    EXPECT_LE(over8, t.maxShareOver8) << file;
    if (d.maximum > worst.maximum) worst.maximum = d.maximum;
    if (d.mean > worst.mean) worst.mean = d.mean;
    std::printf("  %-44s max %2d mean %.3f over-8 %.5f\n", file.filename().c_str(), d.maximum, d.mean, over8);
}

} // namespace jpegtest
