// The texts of the information panel for the pointer state the document
// windows report: the position, the colour under the pointer in both
// packings, and while a drag runs the values of the current tool.
#pragma once

#include <optional>
#include <string>

#include "platform/kernel/types.h"

namespace tsedit {

struct PointerState {
    bool tracking = false;
    int tool = 1;
    POINT start{};
    POINT cursor{};
    RECT lastImage{};
    DWORD rgbCursor = 0; // red bits 0-7, green 8-15, blue 16-23
    DWORD cmykCursor = 0; // cyan bits 0-7 ... black 24-31
};

// Value fields 101 to 111 (index 0 is 101) and the labels 203 and 204;
// an empty optional leaves the control as it is.
struct InfoTexts {
    std::optional<std::string> field[11];
    std::optional<std::string> label203, label204;
};

InfoTexts InfoPanelTexts(const PointerState& s);

} // namespace tsedit
