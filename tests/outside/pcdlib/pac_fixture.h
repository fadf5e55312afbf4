// Image pacs made byte by byte for the tests, and the DIBs the access library
// hands back read as pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "outside/pcdlib/image_pac.h"
#include "outside/pcdlib/pac_picture.h"
#include "outside/pcdlib/pcdlib.h"
#include "platform/kernel/memory.h"
#include "tests/viewer/decoders/common/decode_host.h"

namespace pac_test {

using decode_test::Bytes;
using decode_test::Picture;

// The value of a plane's sample (x, y) in stored level 0..2; plane 0 is Y,
// 1 is C1, 2 is C2 (chroma coordinates count chroma samples).
using PlaneFill = std::function<BYTE(int level, int plane, int x, int y)>;

inline BYTE NeutralFill(int, int plane, int, int) { return plane == 0 ? 128 : plane == 1 ? 156 : 137; }

// A pac of the three uncompressed levels as they lie in the file (sectors 0-3
// the header with the signature and the attribute byte, then each level from
// its first sector, line pairs of Y, Y, C1, C2), cut to `size` bytes when given.
inline Bytes MakePac(const PlaneFill& fill, int attributes = 0, std::size_t size = 0)
{
    Bytes pac(4 * pcd::kSectorBytes, 0);
    std::copy(pcd::kSignature, pcd::kSignature + 7, pac.begin() + pcd::kSignatureOffset);
    pac[pcd::kAttributeOffset] = static_cast<BYTE>(attributes);
    for (int level = 0; level < 3; ++level) {
        const pcd::StoredLevel& stored = pcd::kStoredLevels[level];
        pac.resize(static_cast<std::size_t>(stored.firstSector) * pcd::kSectorBytes, 0);
        for (int pair = 0; pair < stored.height / 2; ++pair) {
            for (int line = 2 * pair; line < 2 * pair + 2; ++line)
                for (int x = 0; x < stored.width; ++x) pac.push_back(fill(level, 0, x, line));
            for (int plane = 1; plane <= 2; ++plane)
                for (int x = 0; x < stored.width / 2; ++x) pac.push_back(fill(level, plane, x, pair));
        }
    }
    pac.resize(385 * pcd::kSectorBytes, 0);
    if (size != 0) pac.resize(size);
    return pac;
}

// Reads a packed 24-bit DIB as a top-down B,G,R picture, checking its header.
inline Picture PictureOfDib(HGLOBAL dib)
{
    Picture picture;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return picture;
    auto u16 = [&](int at) { return p[at] | (p[at + 1] << 8); };
    auto u32 = [&](int at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    EXPECT_EQ(u32(0), 40u);
    EXPECT_EQ(u16(12), 1);
    EXPECT_EQ(u16(14), 24);
    EXPECT_EQ(u32(16), 0u);
    EXPECT_EQ(u32(32), 0u);  // colours used
    picture.width = static_cast<int>(u32(4));
    picture.height = static_cast<int>(u32(8));
    const std::uint32_t stride = pcd::DibStride(picture.width);
    EXPECT_EQ(u32(20), stride * picture.height);
    EXPECT_GE(GlobalSize(dib), 40 + stride * picture.height);
    picture.bgr.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* row = p + 40 + stride * static_cast<std::uint32_t>(picture.height - 1 - y);
        std::copy(row, row + 3 * picture.width, &picture.bgr[static_cast<std::size_t>(y) * picture.width * 3]);
    }
    GlobalUnlock(dib);
    return picture;
}

// Opens the pac, loads one resolution and closes it again; the result of the
// first entry that fails, else PCD_OK with the picture filled.
inline std::int16_t LoadResolution(const std::string& path, std::int16_t resolution, Picture& picture)
{
    WORD handle = 0;
    if (std::int16_t r = PCDopen(path.c_str(), &handle)) return r;
    std::int16_t r = PCDsetResolution(handle, resolution);
    if (r == PCD_OK) r = PCDsetFormat(handle, PCD_FORMAT_RGB24);
    HGLOBAL dib = 0;
    if (r == PCD_OK) r = PCDloadImage(handle, 0, 0, &dib);
    if (r == PCD_OK) {
        picture = PictureOfDib(dib);
        GlobalFree(dib);
    }
    EXPECT_EQ(PCDclose(handle), PCD_OK);
    return r;
}

} // namespace pac_test
