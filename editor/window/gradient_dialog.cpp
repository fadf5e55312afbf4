/*
 * Runs the gradient tool's shape dialog. A right press copies BlendType into a local, the dialog
 * selects that entry when it opens and writes the choice back when it may close, and BlendType
 * takes the local after IDOK.
 */
#include "editor/window/gradient_dialog.h"

#include "editor/window/TDibWindow.h"
#include "editor/window/window_texts.h"
#include "platform/owl/application.h"
#include "platform/user/far_pointer.h"

namespace {

constexpr int kIdShape = 121;

// The template in the current language, when the module has one.
std::string LanguageTemplate(LPCSTR name, TModule* module)
{
    if (!name) return {};
    std::string localised = ts::dib::WindowResource(name);
    HINSTANCE instance = module ? module->hInstance : 0;
    // A localised name without a dialog resource in the module falls back to the plain one.
    if (localised != name && !FindResource(instance, localised.c_str(), MAKEINTRESOURCE(RT_DIALOG))) return name;
    return localised;
}

} // namespace

// The string made here lives until the base constructor returns. A resource number is passed on
// untouched, as it is no text to localise.
TSetGradDialog::TSetGradDialog(TWindowsObject* parent, LPCSTR templateName, int FAR* mode, TModule* module)
    : TDialog(
          parent, IS_INTRESOURCE(templateName) ? templateName : LanguageTemplate(templateName, module).c_str(), module),
      mode_(mode)
{}

void TSetGradDialog::WMInitDialog(TMessage& msg)
{
    TDialog::WMInitDialog(msg);
    for (const char* shape : {"直線状\x01Linear", "矩形\x01Rectangular",
             "円周状\x01"
             "Circular"})
        SendDlgItemMsg(kIdShape, CB_ADDSTRING, 0, PtrToLParam(ts::dib::WindowText(shape).c_str()));
    SendDlgItemMsg(kIdShape, CB_SETCURSEL, WPARAM(mode_ ? *mode_ : 0), 0);
}

BOOL TSetGradDialog::CanClose()
{
    LRESULT chosen = SendDlgItemMsg(kIdShape, CB_GETCURSEL, 0, 0);
    // With nothing selected the index is CB_ERR (-1), and the caller's value stays.
    if (mode_ && chosen >= 0) *mode_ = int(chosen);
    return TRUE;
}

// The gradient tool's settings: the shape dialog on the program's template.
void TDibWindow::GradRButtonDown(TMessage&)
{
    TApplication* app = CurrentApplication();
    if (!app) return;
    int mode = BlendType;
    if (app->ExecDialog(new TSetGradDialog(this, "GRADATION", &mode, app)) == IDOK) BlendType = mode;
}
