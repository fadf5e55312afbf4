// Reads back the PNG files our screenshots are (8-bit RGB, stored deflate
// blocks, no filter other than None) through an independent tool when one is
// there: ImageMagick's `convert` turns them into raw RGB.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/host_tools.h"

namespace backendtest {

struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    const unsigned char* at(int x, int y) const { return &bytes[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

using tstest::HaveTool;

inline bool ReadPng(const std::string& path, int width, int height, Rgb& out)
{
    std::string cmd = "convert '" + path + "' -depth 8 rgb:- 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    out.width = width;
    out.height = height;
    out.bytes.assign(static_cast<std::size_t>(width) * height * 3, 0);
    std::size_t n = std::fread(out.bytes.data(), 1, out.bytes.size(), p);
    pclose(p);
    return n == out.bytes.size();
}

} // namespace backendtest
