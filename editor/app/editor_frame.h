// TEditorFrame: the editor's MDI frame "KVTAPP". It owns the editor's
// clipboard images and the settings of the commands it runs, makes the tool
// palette and the information panel, opens documents (New, Open, import,
// drops, the command line) as TDibWindow children titled by number, routes
// the menu's commands to the active document or to the dialogs, and keeps
// the menu's enabling in step with the active document.
#pragma once

#include <string>

#include "editor/window/TDibWindow.h"
#include "platform/owl/mdi.h"

class TToolPanel;
class TInfoPanel;

class TEditorFrame : public TMDIFrame {
public:
    TEditorFrame(LPCSTR title, LPCSTR menuName, TModule* module = nullptr);
    ~TEditorFrame() override;

    // --- fields, in the order of the record ---
    std::int16_t iDocNumber = 1;
    TToolPanel* pToolPanel = nullptr;
    TInfoPanel* pInfoPanel = nullptr;
    TDib* ClipDib = nullptr;
    TDib* ClipMsk = nullptr;
    WORD wClipFormat = 2;
    WORD wClipDepth = 0;
    WORD hClipPal = 0;
    WORD bClipValid = 0;
    LPSTR lpszInstallDir = nullptr;
    void FAR* pDlgData = nullptr;
    char szIniFile[13] = {};
    char szHelpFile[13] = {};
    std::int16_t iGreyValue = 0;
    std::int16_t iAddOffset = 0;
    std::int16_t iSubOffset = 0;
    double dAddScale = 1.0;
    double dSubScale = 1.0;
    BYTE ucBlendRatio = 50;
    std::int16_t iSavedTool = 1;
    WORD bPrinting = 0;
    WORD wDdeWait = 0;
    HWND hDdeServer = 0;
    // The request outstanding with the print server: the print block (with
    // the copy of the picture it names) and the item or command atom.
    HGLOBAL hDdeData = 0;
    ATOM aDdeItem = 0;

    LPCSTR GetClassName() override { return "KVTAPP"; }
    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;

    // The active MDI child when it is a document window, else null.
    TDibWindow* ActiveDocument();
    // Opens one document window (the steps every opening command takes);
    // the window, or null when it held no image and was closed again (with
    // the too-large message when `reportNoImage`).
    TDibWindow* OpenDocument(LPCSTR fileName, TDib* image, WORD fileFlags, bool reportNoImage = false);
    // The menu-enabling routine.
    void RefreshMenu();
    // The registered filter groups into the menus (at start-up).
    void BuildFilterMenus();
    // A filter item's command: its group's library on the active document;
    // false for ids outside 5000-9999.
    bool RunFilterCommand(WORD id);
    // Registers one library chosen in Add Function.
    void RegisterLibrary(LPCSTR path);
    void RegisterVideoLibrary(LPCSTR path, const std::string& name);
    // Stores tool n and gives the active document its cursor; the previous tool.
    int SelectTool(int tool);
    // The full DOS path of the INI file (beside the program) and of the help file.
    std::string IniPath() const;
    std::string HelpFilePath() const;
    // The marching selection frame of the active document.
    void IdleAction();

    // --- commands ---
    void CMNew(RTMessage);
    void CMOpen(RTMessage);
    void CMClose(RTMessage);
    void CMRevert(RTMessage);
    void CMSetPattern(RTMessage);
    void CMShowAlpha(RTMessage);
    void CMImport(RTMessage);
    void CMExport(RTMessage);
    void CMInkSettings(RTMessage);
    void CMUndo(RTMessage);
    void CMRedo(RTMessage);
    void CMZoomIn(RTMessage);
    void CMZoomOut(RTMessage);
    void CMZoomDialog(RTMessage);
    void CMInformation(RTMessage);
    void CMRotateFree(RTMessage);
    void CMCut(RTMessage);
    void CMCopy(RTMessage);
    void CMPaste(RTMessage);
    // Stretch, skew, distort and the two perspectives: the transform handles.
    void CMTransform(RTMessage);
    // The function libraries: invert, equalise, threshold, posterize; the
    // flips; the rotations (function_commands.cpp).
    void CMToneLibrary(RTMessage);
    // Add Function: registering filter and video-capture libraries
    // (plugin_commands.cpp).
    void CMAddPlugin(RTMessage);
    void CMFlip(RTMessage);
    void CMRotate(RTMessage);
    // The histogram window and the fills with the background colour or the
    // pattern (function_commands.cpp); video capture (video_capture_command.cpp).
    void CMHistogram(RTMessage);
    void CMPatternFill(RTMessage);
    void CMVideoCapture(RTMessage);
    void CMHelpIndex(RTMessage);
    void CMHelpCommands(RTMessage);
    void CMHelpOnHelp(RTMessage);
    void CMAbout(RTMessage);
    void CMColorsChanged(RTMessage);
    void CMChooseFore(RTMessage);
    void CMChooseBack(RTMessage);
    void CMCreatePalette(RTMessage);
    void CMOpenCommandLine(RTMessage);
    // The Image menu's tone dialogs and the Channel menu (adjust_commands.cpp).
    void CMAdjust(RTMessage);
    void CMChannel(RTMessage);
    void CMNoAction(RTMessage);
    // Commands whose operations are not built into this program yet: their
    // items stay greyed (see kAwaitingCommands).
    void CMAwaiting(RTMessage);
    // Printing and printer setup through the print server, the clipboard
    // settings (print_commands.cpp, clipboard_exchange.cpp).
    void CMPrint(RTMessage);
    void CMPrinterSetup(RTMessage);
    void CMClipboardSettings(RTMessage);

    // --- messages ---
    void WMInitMenu(RTMessage);
    void WMQueryNewPalette(RTMessage);
    void WMPaletteChanged(RTMessage);
    void WMDropFiles(RTMessage);
    void WMInfoChanged(RTMessage);
    void WMRotationReady(RTMessage);
    void WMGradientReady(RTMessage);
    void WMDdeAck(RTMessage);
    void WMDdeTerminate(RTMessage);
    void WMSetFocus(RTMessage);
    void WMActivateApp(RTMessage);

    DECLARE_RESPONSE_TABLE(TEditorFrame);

protected:
    void WMCommand(TMessage& msg) override;
    void ChooseColour(bool background);
    void ShowHelp(UINT command, DWORD data);

    // The print conversation: starts the server and connects to it (false,
    // with the conversation not begun, when no server answers); ends it;
    // gives up the outstanding request, freeing what it holds.
    bool ConnectPrintServer();
    void EndPrintConversation();
    void DropPrintRequest();
    // The clipboard exchange with other programs on deactivation and activation.
    void ExportClipboard();
    void ImportClipboard();
    bool AdoptClipboardDib(HGLOBAL dib);
    bool AdoptClipboardBitmap(HBITMAP bitmap, HPALETTE palette);
    void ReplaceClipboardImage(TDib* image, TDib* mask);

private:
    std::string programDir_;
    // Which outside dialogs are installed (looked up once, at set-up).
    bool hasImport_ = false, hasExport_ = false, hasInkDialog_ = false, hasColourDialog_ = false;
};

// The frame of the program running on this task, or null.
TEditorFrame* EditorFrame();
