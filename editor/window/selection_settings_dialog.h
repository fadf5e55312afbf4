// TSetSelectDialog: the settings of a selection tool on the program's
// template "SELECT": whether the edge is feathered and how wide (1 to 5),
// and for the ellipse whether the press point is a corner or the centre.
#pragma once

#include "platform/owl/dialog.h"

// The transfer record: the tool number, its option bits, its width.
struct TSelectSettings {
    WORD wTool;
    WORD wFlags;
    WORD wWidth;
};

class TSetSelectDialog : public TDialog {
public:
    TSetSelectDialog(TWindowsObject* parent, TSelectSettings* settings, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;
    void FeatherClicked(TMessage& msg);

    DECLARE_RESPONSE_TABLE(TSetSelectDialog);

private:
    void ShowFeather();
    TSelectSettings* settings_;
};
