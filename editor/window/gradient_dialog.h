// TSetGradDialog: the gradient tool's shape, chosen in combo box 121 of the
// template passed ("GRADATION", whose English form is "GRADATION_E"):
// 0 linear, 1 rectangular, 2 circular. OK stores the choice through the
// pointer; Cancel leaves it.
#pragma once

#include <string>

#include "platform/owl/dialog.h"

class TSetGradDialog : public TDialog {
public:
    TSetGradDialog(TWindowsObject* parent, LPCSTR templateName, int FAR* mode, TModule* module = nullptr);

    BOOL CanClose() override;

protected:
    void WMInitDialog(TMessage& msg) override;

private:
    int FAR* mode_;
};
