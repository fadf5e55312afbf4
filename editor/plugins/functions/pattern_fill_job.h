// The pattern-fill library's job: the box filled (through the mask) with
// the background colour when no pattern is given, else with the pattern
// picture in the document's packing, either fitted to the box (mode 0,
// "adjusted": stretched bilinearly over the whole box) or laid as tiles at
// its own size from the box's top-left corner (mode 1).
#pragma once

#include <vector>

#include "editor/plugins/common/plugin_job.h"

namespace ts::plugin {

constexpr WORD kPatternFitted = 0, kPatternTiled = 1;

class PatternFillJob : public RowJob {
protected:
    bool Prepare(const PackedDib& image, const Block& block) override;
    void Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel) override;

private:
    // The pattern's pixels in the document's packing, top row first.
    bool TakePattern(HGLOBAL handle, int bytesPerPixel);
    void FittedRow(int y, BYTE* out, int n, int bpp) const;

    WORD mode_ = kPatternFitted;
    BYTE back_[4] = {};
    std::vector<BYTE> pattern_;
    int patternWidth_ = 0, patternHeight_ = 0;
};

} // namespace ts::plugin
