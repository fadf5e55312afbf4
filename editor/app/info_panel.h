// The information panel "INFOMATION": a modeless dialog showing the pointer
// position and colour, or the values of the running drag, from the shared
// tool state the document windows keep up to date.
#pragma once

#include <string>

#include "platform/owl/dialog.h"

class TInfoPanel : public TDialog {
public:
    explicit TInfoPanel(TWindowsObject* parent, TModule* module = nullptr);
    ~TInfoPanel() override;
    void SetupWindow() override;
    void Refresh();
};
