// TFileDialog: a file-open dialog on a template with a name edit, the
// current directory, a file list (ID_FLIST) and a directory and drive list.
// A name with wildcards or naming a directory updates the lists; any other
// name is accepted: its full DOS path goes into the caller's buffer.
#pragma once

#include "platform/owl/dialog.h"

constexpr int ID_FNAME = 4094;
constexpr int ID_FPATH = 4095;
constexpr int ID_FLIST = 4093;
constexpr int ID_DLIST = 4099;
constexpr WORD SD_FILEOPEN = 101;
constexpr int kFileDialogPathSize = 128;

class TFileDialog : public TDialog {
public:
    TFileDialog(TWindowsObject* parent, LPCSTR templateName, LPSTR filePath, TModule* module = nullptr);

    LPSTR FilePath;  // the caller's buffer, kFileDialogPathSize bytes
    char PathName[kFileDialogPathSize]{};
    char FileSpec[kFileDialogPathSize] = "*.*";

    void SetupWindow() override;
    BOOL CanClose() override;
    virtual void HandleFName(RTMessage msg);
    virtual void HandleFList(RTMessage msg);
    virtual void HandleDList(RTMessage msg);
    DECLARE_RESPONSE_TABLE(TFileDialog);

protected:
    void UpdateListBoxes();
    void SelectFileName();
};
