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
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsdecXXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(dir_.empty());
    }
    ~TempDir() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& path() const { return dir_; }
    // Writes bytes to a file of the directory and returns its DOS path.
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return DosPathOf(dir_ / name);
    }

private:
    std::filesystem::path dir_;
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

// Runs a command line through the shell; true on exit status 0.
inline bool RunCommand(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Reads a binary PPM (P6, maxval 255) as a B,G,R picture.
inline bool ReadPpmAsBgr(const std::filesystem::path& path, Picture& picture)
{
    Bytes data = ReadHostFile(path);
    std::size_t pos = 0;
    auto token = [&]() {
        std::string t;
        while (pos < data.size()) {
            char c = static_cast<char>(data[pos]);
            if (c == '#') {
                while (pos < data.size() && data[pos] != '\n') ++pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                if (!t.empty()) break;
                ++pos;
            } else {
                t += c;
                ++pos;
            }
        }
        return t;
    };
    if (token() != "P6") return false;
    picture.width = std::stoi(token());
    picture.height = std::stoi(token());
    if (token() != "255") return false;
    ++pos;
    std::size_t bytes = static_cast<std::size_t>(picture.width) * picture.height * 3;
    if (data.size() < pos + bytes) return false;
    picture.bgr.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.begin() + static_cast<std::ptrdiff_t>(pos + bytes));
    for (std::size_t i = 0; i < bytes; i += 3) std::swap(picture.bgr[i], picture.bgr[i + 2]);
    return true;
}

// A reference picture: any file ImageMagick reads, as B,G,R.
inline bool ReadWithImageMagick(const std::filesystem::path& input, const TempDir& scratch, Picture& picture)
{
    auto out = scratch.path() / "reference.ppm";
    return RunCommand("convert '" + input.string() + "' -depth 8 ppm:'" + out.string() + "'") && ReadPpmAsBgr(out, picture);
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
