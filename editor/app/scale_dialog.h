// TScaleDialog "Scale": the zoom factor as a number 1 to 16 and whether it
// enlarges or reduces. The data is the signed factor (positive enlarges).
#pragma once

#include <string>

#include "platform/owl/dialog.h"

class TScaleDialog : public TDialog {
public:
    TScaleDialog(TWindowsObject* parent, int* scale, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

private:
    int* scale_;
};
