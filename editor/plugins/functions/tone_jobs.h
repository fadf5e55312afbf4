// The tone libraries' jobs, each over the block's box (through the mask):
// invert (every byte, so inks too in CMYK), histogram equalisation (one
// map for all channels from the cumulative histogram of the brightness),
// threshold (grey and RGB by luminance to black or white, CMYK per ink) and
// posterize (each byte to the nearest of n evenly spaced levels).
#pragma once

#include <array>
#include <memory>

#include "editor/plugins/common/plugin_job.h"

namespace ts::plugin {

class InvertJob : public RowJob {
protected:
    void Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel) override;
};

class EqualiseJob : public RowJob {
protected:
    bool Prepare(const PackedDib& image, const Block& block) override;
    void Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel) override;

private:
    std::array<BYTE, 256> map_{};
};

class ThresholdJob : public RowJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetLevel(int level) { level_ = level; }

protected:
    void Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel) override;

private:
    int level_ = 128;
};

class PosterizeJob : public RowJob {
public:
    bool Settings(HWND owner, const Block& block) override;
    void SetLevels(int levels) { levels_ = levels; }

protected:
    void Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel) override;

private:
    int levels_ = 4;
};

// The luminance of a B,G,R pixel: 0.299 R + 0.587 G + 0.114 B, rounded.
inline int Luminance(const BYTE* bgr) { return (299 * bgr[2] + 587 * bgr[1] + 114 * bgr[0] + 500) / 1000; }

} // namespace ts::plugin
