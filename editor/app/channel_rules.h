// The rules of the Channel menu without windows: the split's channel names,
// the channel lists of the calculation dialogs, the sizes and depths of
// merged and calculated images, the values the dialogs take, and when a
// calculated channel goes back into its image.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace tsedit {

// The file-name extensions of split channels ("R", "G", "B" ...); empty
// for a picture that is not split (one byte per pixel).
std::vector<std::string> SplitSuffixes(int bytesPerPixel, int mode);
// The file name of one split channel: the document's drive, folder and name
// (or "Untitled" without a file name), a dot and the suffix.
std::string SplitChannelName(const char* fileName, const std::string& suffix);

// The entries of a channel list for a picture's mode: the whole picture
// first ("RGB"), then its channels ("R", "G", "B").
std::vector<std::string> ChannelEntries(int mode);

struct ImageSize {
    long width = 0, height = 0;
};
// A merge is as large as the largest source, a calculation as small as the
// smallest operand (its mask included).
ImageSize LargestSize(const std::vector<ImageSize>& sizes);
ImageSize SmallestSize(const std::vector<ImageSize>& sizes);

// The values the calculation dialogs take: the scale (a real) within
// 1.0..2.0, the offset within -255..255, the blend percentage modulo 256
// and then at most 100; the constant image's value modulo 256.
double ClampCalcScale(double scale);
int ClampCalcOffset(int offset);
BYTE BlendPercentage(unsigned value);
// The text of the constant-value dialog as a number (leading blanks, a sign,
// digits; 0 when there are none), then the byte it fills with.
int LeadingInteger(const char* text);
BYTE ConstantLevel(int value);

// Which operand (1 or 2) a calculated result replaces a channel of: the only
// one that was a channel of a colour picture, when the result is one channel
// (8 bits) too; 0 when the result opens as computed.
int ReinsertedOperand(bool firstExtracted, bool secondExtracted, int resultBits);

} // namespace tsedit
