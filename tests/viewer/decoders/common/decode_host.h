// A host for decoder tests: maps host files to DOS paths, records every block
// a decoder delivers into a picture, and can stop or re-enter the decoder
// from inside DECODEPUT.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/file.h"
#include "tests/support/host_tools.h"
#include "tests/support/pnm_file.h"
#include "tests/support/temp_dir.h"
#include "viewer/decoders/decode_contract.h"

namespace decode_test {

using Bytes = std::vector<BYTE>;

// The DOS path of a host file, over Z: (the host root).
inline std::string DosPathOf(const std::filesystem::path& host)
{
    ts::kernel::MapDrive('Z', "/");
    std::string dos;
    EXPECT_TRUE(ts::kernel::HostToDosPath(std::filesystem::absolute(host).string(), dos)) << host;
    return dos;
}

// A fresh host directory for fixture files, removed with the object.
class TempDir {
public:
    TempDir() : dir_("tsdec"), path_(dir_.path()) { EXPECT_TRUE(dir_.ok()); }
    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to a file of the directory and returns its DOS path.
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        EXPECT_TRUE(dir_.Write(name, std::string(bytes.begin(), bytes.end()))) << name;
        return DosPathOf(path_ / name);
    }

private:
    tstest::TempDir dir_;
    std::filesystem::path path_;
};

inline Bytes ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Block {
    std::int16_t x, y, width, height, lineBytes;
};

// A picture as a host stores it: B,G,R top-down, plus the blocks that filled it.
struct Picture {
    int width = 0;
    int height = 0;
    Bytes bgr;
    std::vector<Block> blocks;
    std::vector<BYTE> delivered;  // per pixel: times delivered
    bool outOfBounds = false;

    const BYTE* pixel(int x, int y) const { return &bgr[(static_cast<std::size_t>(y) * width + x) * 3]; }
    bool everyPixelOnce() const
    {
        for (BYTE n : delivered)
            if (n != 1) return false;
        return !outOfBounds;
    }
};

// The recording DECODEPUT. `answer(blockIndex)` gives its result (0 = go on);
// `inside(blockIndex)` runs inside the callback (a re-entry, for instance).
class RecordingHost {
public:
    std::function<std::int16_t(std::size_t)> answer = [](std::size_t) { return std::int16_t{0}; };
    std::function<void(std::size_t)> inside;

    // Info call, then the decode call into a picture of the reported size.
    std::int16_t decode(IMAGEDECODEPROC decoder, const std::string& path, Picture& picture,
                        std::int16_t mode = DECODE_PIXELS)
    {
        DECODESIZE size{};
        if (std::int16_t r = decoder(0, path.c_str(), static_cast<std::int16_t>(mode & ~DECODE_PIXELS), &size))
            return r;
        picture = Picture{};
        picture.width = size.width;
        picture.height = size.height;
        picture.bgr.assign(static_cast<std::size_t>(size.width) * size.height * 3, 0);
        picture.delivered.assign(static_cast<std::size_t>(size.width) * size.height, 0);
        picture_ = &picture;
        RecordingHost* outer = current_;
        current_ = this;
        std::int16_t r = decoder(0, path.c_str(), mode, reinterpret_cast<void*>(&Put));
        current_ = outer;
        picture_ = nullptr;
        return r;
    }

private:
    static std::int16_t Put(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                            BYTE FAR* bits)
    {
        RecordingHost& self = *current_;
        Picture& p = *self.picture_;
        std::size_t index = p.blocks.size();
        p.blocks.push_back({x, y, w, h, lineBytes});
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > p.width || y + h > p.height || lineBytes < 3 * w) {
            p.outOfBounds = true;
        } else {
            for (int line = 0; line < h; ++line) {
                const BYTE* src = bits + static_cast<std::ptrdiff_t>(line) * lineBytes;
                std::copy(src, src + 3 * w, &p.bgr[((static_cast<std::size_t>(y) + line) * p.width + x) * 3]);
                for (int i = 0; i < w; ++i)
                    ++p.delivered[(static_cast<std::size_t>(y) + line) * p.width + x + i];
            }
        }
        if (self.inside)
            self.inside(index);
        return self.answer(index);
    }

    Picture* picture_ = nullptr;
    static inline thread_local RecordingHost* current_ = nullptr;
};

using tstest::HaveTool;
using tstest::RunQuiet;

// Reads a binary PPM (P6, maxval 255) as a B,G,R picture.
inline bool ReadPpmAsBgr(const std::filesystem::path& path, Picture& picture)
{
    tstest::PnmPicture ppm;
    if (!tstest::ReadPnm(path.string(), ppm)) return false;
    picture.width = ppm.width;
    picture.height = ppm.height;
    picture.bgr = ppm.Bgr();
    return true;
}

// A reference picture: any file ImageMagick reads, as B,G,R.
inline bool ReadWithImageMagick(const std::filesystem::path& input, const TempDir& scratch, Picture& picture)
{
    auto out = scratch.path() / "reference.ppm";
    return RunQuiet("convert '" + input.string() + "' -depth 8 ppm:'" + out.string() + "'") &&
        ReadPpmAsBgr(out, picture);
}

// The largest difference of any channel, and where; or -1 when the sizes differ.
inline int MaxDifference(const Picture& a, const Picture& b, std::string* where = nullptr)
{
    if (a.width != b.width || a.height != b.height || a.bgr.size() != b.bgr.size()) return -1;
    int worst = 0;
    for (std::size_t i = 0; i < a.bgr.size(); ++i) {
        int d = std::abs(int(a.bgr[i]) - int(b.bgr[i]));
        if (d > worst) {
            worst = d;
            if (where) {
                std::size_t px = i / 3;
                *where = "x " + std::to_string(px % a.width) + " y " + std::to_string(px / a.width) + " channel " +
                         std::to_string(i % 3);
            }
        }
    }
    return worst;
}

inline std::filesystem::path SharedData(const std::string& relative)
{
    return std::filesystem::path(TS_SHARED_DATA) / relative;
}

} // namespace decode_test
