// The new-file dialog "NEW_FILE": width, height and resolution with their
// units, and the colour mode, on the shared TDibWindow::NewFileData.
#pragma once

#include <string>

#include "editor/window/TDibWindow.h"
#include "platform/owl/dialog.h"

class TNewFileDialog : public TDialog {
public:
    TNewFileDialog(TWindowsObject* parent, TNewFileData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

private:
    TNewFileData* data_;
};
