// TDibWindow: the editor's document window, one MDI child per open picture.
//
// It owns the document's images (the picture, its undo partner, the
// floating paste, the selection mask and the images set aside for undo),
// shows the picture at a zoom factor from a screen-format copy (hDDB) kept
// in step with it rectangle by rectangle, and hands the mouse to the current
// tool (Info.iTool). The class-wide records below are shared by every
// document window and by the program, which reads and writes them directly.
//
// Coordinates: "image" points are pixels of Dib (0, 0 top-left); "client"
// points are pixels of the window's client area. MyLPtoDP and MyDPtoLP map
// between them at the current zoom and scroll position; sums are done in 32
// bits and clipped into the 16-bit fields of POINT and RECT.
//
// Tools of the painting, retouch, selection, edit and transform parts are
// reached through the virtual members of the last section; the window's own
// versions of those members do nothing but end the drag they began.
#pragma once

#include <cstdint>

#include "editor/core/TDib.h"
#include "platform/owl/point_array.h"
#include "platform/owl/scroller.h"
#include "platform/owl/window.h"

// The information panel's record (the program shows it after every move).
struct TDibInfo {
    DWORD crCursor = 0; // colour under the cursor, RGB packing
    DWORD cmykCursor = 0xFFFFFFFF; // the same, CMYK packing
    DWORD crFore = 0; // foreground, RGB packing (black)
    DWORD cmykFore = 0xFFFFFFFF; // foreground, CMYK packing
    DWORD crBack = 0x00FFFFFF; // background, RGB packing (white)
    DWORD cmykBack = 0; // background, CMYK packing
    POINT ptStart{}; // start of the running drag, image coordinates
    POINT ptEnd{}; // current or last end of the drag
    POINT ptCursor{}; // last cursor position, image coordinates
    BOOL bTracking = 0; // a drag or stroke is running
    int iTool = 1; // current tool (also the program's cursor id)
    RECT rcLastImage{}; // image rectangle of the last display set up
};

// The transform handles' squares and quadrilateral; the gradient and the
// rotation hand their line to the program in ptQuad[0..2].
struct TDibPara {
    RECT rcHandle[8]{};
    POINT ptQuad[8]{};
};

// The running brush stroke (the painting tools fill it).
struct TBrushParam {
    BOOL bCloneActive = 0;
    WORD wDevDepth = 0;
    int iStamps = 0;
    int iDistance = 0;
    HGLOBAL hStroke = 0;
    HBITMAP hCaretBmp = 0;
    DWORD dwImageLine = 0;
    DWORD dwMaskLine = 0;
    POINT ptCaret{};
    BYTE FAR* lpTipBits = nullptr;
    BYTE FAR* lpTipRow = nullptr;
    BYTE FAR* lpTipByte = nullptr;
    BYTE FAR* lpThreshold = nullptr;
    BYTE FAR* lpImage = nullptr;
    BYTE FAR* lpUndo = nullptr;
    BYTE FAR* lpMask = nullptr;
    BYTE FAR* lpTip = nullptr;
};

// Parameters of the next new picture (the new-image dialog fills them).
struct TNewFileData {
    WORD wWidth = 320;
    WORD wHeight = 200;
    WORD wResolution = 0; // the screen's pixels per inch, set at library start
    WORD wWidthUnit = 0; // 0 pixel, 1 inch, 2 cm
    WORD wHeightUnit = 0;
    WORD wResUnit = 0; // 0 pixel/inch, 1 pixel/cm
    WORD wMode = 0; // 0 RGB, 1 grey, 2 CMYK
};

// Tool numbers (Info.iTool).
enum : int {
    TOOL_RECTSEL = 1,
    TOOL_ELLIPSESEL = 2,
    TOOL_LASSO = 3,
    TOOL_WAND = 4,
    TOOL_HAND = 5,
    TOOL_ZOOM = 6,
    TOOL_BUCKET = 7,
    TOOL_GRADIENT = 8,
    TOOL_LINE = 9,
    TOOL_PENCIL = 10,
    TOOL_ERASER = 11,
    TOOL_PICKER = 12,
    TOOL_BRUSH = 13,
    TOOL_AIRBRUSH = 14,
    TOOL_CLONE = 15,
    TOOL_SMUDGE = 16,
    TOOL_BLUR = 17,
    TOOL_TEXT = 18,
    TOOL_PASTE = 19,
    TOOL_ROTATE = 22,
    TOOL_SCALE = 30,
    TOOL_SKEW = 31,
    TOOL_PERSPECTIVE_H = 32,
    TOOL_PERSPECTIVE_V = 33,
    TOOL_DISTORT = 34,
};

// Messages and commands between the window and the program's frame.
constexpr WORD CM_COLORCHANGED = 800; // the colours may have changed
constexpr UINT WM_INFOCHANGED = 0x0400 + 3; // WM_USER + 3: refresh the information panel

// Undo word: kind in the low 14 bits, done, undone; nothing = 0xC000.
constexpr WORD UNDO_DONE = 0x4000;
constexpr WORD UNDO_UNDONE = 0x8000;
constexpr WORD UNDO_NONE = 0xC000;
// Undo kinds (the low 14 bits of the undo word).
constexpr WORD UNDO_FILTER = 2;
constexpr WORD UNDO_SKEW = 3;
constexpr WORD UNDO_PAINT = 4;
constexpr WORD UNDO_MOVE = 8;
constexpr WORD UNDO_ROTATE = 16;
constexpr WORD UNDO_TEXT = 32;
constexpr WORD UNDO_PASTE = 128;
constexpr WORD UNDO_CUT = 1024;
constexpr WORD UNDO_ALPHA = 2048;
// Selection option bits of uiRectSelFlag and its kin.
constexpr UINT SEL_CENTRED = 0x0001; // the ellipse's press point is its centre
constexpr UINT SEL_FEATHER = 0x4000; // the new selection's edge is feathered
constexpr WORD CM_SELECTALL = 600, CM_DESELECTALL = 601, CM_INVERSEREGION = 602, CM_BLURREGION = 603;
constexpr UINT WM_ROTATIONREADY = 0x0400 + 1; // WM_USER + 1: the free rotation's line is in Para

constexpr int kStashSlots = 5;

class TDibWindow : public TWindow {
public:
    // parent: the program's frame (or its MDI client); title: the document
    // number; fileName: a file to open, "" for a new picture, null with an
    // image made in memory (which the window adopts).
    TDibWindow(TWindowsObject* parent, LPCSTR title, LPCSTR fileName, TDib* image = nullptr, TModule* module = nullptr);
    ~TDibWindow() override;

    // --- instance fields, in the order of the record ---
    DWORD dwForeColor = 0;
    DWORD dwBackColor = 0;
    BOOL bHasImage = 0;
    HPALETTE hPalette = 0;
    WORD wBytesPerPixel = 0;
    TDib* Dib = nullptr;
    TDib* UndoDib = nullptr;
    TDib* FloatDib = nullptr;
    TDib* SavedDib = nullptr;
    TDib* MaskDib = nullptr;
    TDib* FloatMsk = nullptr;
    HBITMAP hDDB = 0;
    WORD wWidth = 0, wHeight = 0;
    LPSTR lpszFileName = nullptr;
    LPSTR lpszCaption = nullptr;
    BOOL bUntitled = 0;
    HRGN hRgn = 0;
    RECT rcRgn{};
    RECT rcMask{};
    RECT rcImage{};
    RECT rcDrag{};
    WORD wUndo = UNDO_NONE;
    BOOL bMarching = 0;
    int iModified = 0;
    BOOL bAlphaShown = 0;
    BOOL bWholeImage = 0;
    BOOL bSelLimited = 0;
    DWORD dwShadow = 0;
    int iMarchPhase = 0;
    LONG lMoveX = 0, lMoveY = 0;
    BOOL bMoved = 0;
    int iPrevTool = 0;
    HRGN hStashRgn[kStashSlots]{};
    RECT rcStash[kStashSlots]{};
    TDib* StashDib[kStashSlots]{};
    BOOL bSkewMode = 0;
    BOOL bKeepUndo = 0;
    BOOL bEatClick = 0;
    WORD wFileFlags = 0; // bit 0 on disk under lpszFileName, bit 1 converted or captured
    BOOL bLButton = 0;
    POINT ptOrigin{};
    int iScale = 1;
    BOOL bDither = 0;
    BOOL bMoveChain = 0;
    int iSelMode = 0;

    // --- class-wide records ---
    static TDibInfo Info;
    static TDibPara Para;
    static TBrushParam BrushParam;
    static TNewFileData NewFileData;
    static WORD DevDepth;
    static BOOL bPalette;
    static HBRUSH hBr[4];
    static HPEN hPenLine;
    static TPointArray* Points;
    static TDib* CopyDib;
    static TDib* CopyMsk;
    static TDib* PatDib;
    static int BlendType;
    static HGLOBAL hClone, hSmudge, hAirBrush, hPaintBrush, hErase, hBlur, hSharpen;
    static HGLOBAL hText;
    static WORD wMagic;
    static LOGPEN lopnPen;
    static UINT uiRectSelFlag, uiEllipticSelFlag, uiLassoSelFlag, uiWandSelFlag;
    static UINT uiBlurWidth, uiEllipticBlurWidth, uiLassoBlurWidth, uiWandBlurWidth;
    static HDC hDC, hMemDC;
    static int SavedROP;
    static HPEN hPenSaved;
    static HBRUSH hBrush, hBrushSaved;
    static HBITMAP hBmpSaved;
    static HPEN hPen;
    static HPALETTE hPalSaved;
    static HCURSOR hCurSaved;
    static HCURSOR hCur;
    static UINT MyTimerID;
    static BOOL bMove;
    static int iDragDir;

    // --- window ---
    LPCSTR GetClassName() override { return "KVTCHILD"; }
    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;
    BOOL CanClose() override;
    // The save prompt: TRUE when the window may close.
    BOOL CanClear();
    // Title and file name: the caption "title-NAME.EXT", or "title-Untitled".
    void SetFileName(LPCSTR name);
    // Commit the pending edit before a new operation.
    void FixChange();
    // Foreground (0) or background colour for display (grey on grey pictures).
    COLORREF GetColor(int which);
    // Foreground and background colours in the picture's packing, from Info.
    void TakeColors();

    // --- files ---
    void NewFile();
    BOOL Read();
    // Reads a file into `image` as it is stored (the message on failure).
    BOOL Read(LPCSTR name, TDib* image);
    // Loads another file into this window; the window is unchanged when it
    // cannot be read.
    void ReplaceWith(LPCSTR name);
    virtual BOOL Save();
    virtual BOOL SaveAs();
    BOOL Write();
    BOOL Write(LPCSTR name, TDib* image);
    BOOL CanRevert();
    BOOL Revert();
    BOOL OpenAlpha();
    BOOL Alpha();
    BOOL SaveAlphaAs();
    BOOL ShowAlpha();
    // Chooses and loads the pattern image PatDib.
    BOOL SetPattern();
    // Reports the last common-dialog failure; its code, 0 after a cancel.
    static DWORD CommDlgError(unsigned owner);

    // --- display, zoom and palette ---
    void Paint(HDC dc, PAINTSTRUCT& ps) override;
    void CopyDDB(HDC dc, RECT* r, HBITMAP bitmap, DWORD rop);
    void SendDDB(HDC dest, HDC mem, RECT* r, DWORD rop);
    BOOL SetupData();
    // The display copy, palette and colours made again for Dib (SetupData
    // without resetting the mask).
    BOOL SetupDisplay();
    void UpdateDDBfromDIB(RECT* r, TDib* image);
    // The display copy brought up to date in r (null: everywhere). A large
    // refresh from Dib is only marked and is done here, part by part, as
    // the window paints the parts or a tool draws into the copy.
    void FlushDisplay(const RECT* r = nullptr);
    void UpdateSelection(RECT* r);
    // The mask made all zero (nothing selected) at the picture's size.
    void ResetMask();
    void DrawSelection(HDC dc);
    void UniUni();
    void SetScale(int v);
    void MySetScale(int v);
    int GetScale() { return iScale; }
    void AdjustSize();
    void SetMagnifyPos(POINT p);
    void MyLPtoDP(POINT FAR* pts, int n);
    void MyDPtoLP(POINT FAR* pts, int n);
    static void FitPoint(RECT* r, POINT* p);
    static void CheckScroll(RECT* client, TScroller* scroller, POINT* p);
    // The client area in image coordinates.
    void ClientInImage(RECT* r);

    // --- dispatch ---
    static POINT FixDragDirction(int type, POINT start, POINT p);
    static void MakeRectfromPoint(RECT* r, POINT a, POINT b);
    void DragLine(POINT p);
    // Ends a drag left running (deactivation, lost capture) through the
    // tool's own release.
    void EndDrag();

    // --- selection ---
    void StartSelection(POINT p);
    // The rubber shape of the current selection tool (image coordinates).
    void InvertFrame(HDC dc, RECT* r);
    // Forgets the region (the mask stays).
    void ClearSelection();
    // Drops the selection: the mask all zero, rcMask and rcRgn empty.
    void DropSelection();
    // The region of the mask's pixels of 128 or more.
    void RgnFromMask();
    // The box of the mask's non-zero pixels (empty when there are none).
    void MyGetRgnBox(RECT* r, unsigned reserved = 0);
    // After the mask was replaced: measure it and rebuild the region.
    void UpdateMask();

    // --- undo and redo (one level) ---
    // Undo and redo of the last step; each acts only in the state the
    // Edit menu offers it in.
    void DoUndo();
    void DoRedo();
    // The step of each kind; TRUE when it was applied.
    virtual BOOL UndoFilter();
    virtual BOOL RedoFilter();
    virtual BOOL UndoPaint();
    virtual BOOL RedoPaint();
    virtual BOOL UndoMove();
    virtual BOOL RedoMove();
    virtual BOOL UndoRotate();
    virtual BOOL RedoRotate();
    virtual BOOL UndoText();
    virtual BOOL RedoText();
    virtual BOOL UndoPaste();
    virtual BOOL RedoPaste();
    virtual BOOL UndoCut();
    virtual BOOL RedoCut();
    virtual BOOL UndoSkew();
    virtual BOOL RedoSkew();
    virtual BOOL UndoAlpha();
    virtual BOOL RedoAlpha();
    // Records `kind` as the step just prepared and applies it (DoRedo).
    void ApplyStep(WORD kind);
    // Repaints r of the picture from Dib (display copy and window).
    void Refresh(const RECT& r);

    // --- edit operations ---
    BOOL Cut(TDib* image, TDib* mask);
    BOOL Copy(TDib* image, TDib* mask);
    // Arms the paste placement with the clipboard images.
    BOOL Paste(TDib* image, TDib* mask);
    // The clipboard images copied into the floating image.
    BOOL Paste();
    // Adopts a processed picture (the whole image, or the selection's box).
    void Filter(HGLOBAL handle);
    // Adopts a flipped picture or selection with its mask.
    void Flip(HGLOBAL image, HGLOBAL mask);
    // Adopts a rotated selection with its mask, centred on c.
    void Rotate(POINT c, HGLOBAL image, HGLOBAL mask);

    // --- transform handles ---
    BOOL EnterSkewMode();
    int SkewGetArea(POINT p);
    void InvertFrame(HDC dc, POINT* quad);

    // --- tools reached through the dispatch ---
    // The rubber line of the line, gradient and rotation tools.
    virtual void LineLButtonDown(TMessage& msg, POINT p);
    virtual void LineLButtonUP(TMessage& msg, POINT p);
    virtual void LineRButtonDown(TMessage& msg);
    virtual void GradLButtonUP(TMessage& msg, POINT p);
    virtual void GradRButtonDown(TMessage& msg);
    virtual void RotLButtonUP(POINT p);
    // Selection and moves.
    virtual void SelectLButtonDown(TMessage& msg, POINT p);
    virtual void SelectArea(POINT p);
    virtual void SelectLButtonUP(POINT p);
    virtual void LassoMouseMove(TMessage& msg, POINT p);
    virtual void LassoLButtonUP(TMessage& msg, POINT p);
    virtual void LassoAddCorner(TMessage& msg, POINT p);
    virtual void SelectRButtonDown();
    virtual void MoveLButtonDown(TMessage& msg, POINT p);
    virtual void MoveMouseMove(POINT p);
    virtual void MoveLButtonUP(POINT p);
    virtual void MakeRegion(HRGN region);
    // Painting and retouching.
    virtual void BucketLButtonDown(TMessage& msg, POINT p);
    // The colour tolerance (wMagic) of the wand and the bucket.
    virtual void ToleranceDialog();
    // The region of similar colour around p for the wand, or 0.
    virtual HRGN GrowRegion(POINT p);
    virtual void PencilLButtonDown(TMessage& msg, POINT p);
    virtual void PencilMouseMove(TMessage& msg, POINT p);
    virtual void PencilLButtonUP(TMessage& msg, POINT p);
    virtual void EraseLButtonDown(TMessage& msg, POINT p);
    virtual void EraseMouseMove(TMessage& msg, POINT p);
    virtual void EraseLButtonUP(TMessage& msg, POINT p);
    virtual void EraseRButtonDown(TMessage& msg);
    virtual void BrushLButtonDown(TMessage& msg, POINT p);
    virtual void BrushMouseMove(TMessage& msg, POINT p);
    virtual void BrushLButtonUP(TMessage& msg, POINT p);
    virtual void BrushRButtonDown(TMessage& msg);
    virtual void AirBrushLButtonDown(TMessage& msg, POINT p);
    virtual void AirBrushMouseMove(TMessage& msg, POINT p);
    virtual void AirBrushLButtonUP(TMessage& msg, POINT p);
    virtual void AirBrushRButtonDown(TMessage& msg);
    virtual void CloneLButtonDown(TMessage& msg, POINT p);
    virtual void CloneMouseMove(TMessage& msg, POINT p);
    virtual void CloneLButtonUP(TMessage& msg, POINT p);
    virtual void CloneRButtonDown(TMessage& msg);
    virtual void SmudgeLButtonDown(TMessage& msg, POINT p);
    virtual void SmudgeMouseMove(TMessage& msg, POINT p);
    virtual void SmudgeLButtonUP(TMessage& msg, POINT p);
    virtual void SmudgeRButtonDown(TMessage& msg);
    virtual void BlurLButtonDown(TMessage& msg, POINT p);
    virtual void BlurMouseMove(TMessage& msg, POINT p);
    virtual void BlurLButtonUP(TMessage& msg, POINT p);
    virtual void BlurRButtonDown(TMessage& msg);
    // The stroke engine the brush tools share. Stroke start at p with the
    // tool's tip (a default tip is made when there is none): FALSE, with
    // nothing changed, when the stroke cannot start.
    BOOL BrushLButtonDown(HGLOBAL& tip, POINT p);
    // Stroke end of `tool` (only while tracking): one painting step.
    BOOL BrushLButtonUP(WORD tool, HGLOBAL tip);
    // The brush dialog of `tool` over its tip.
    void BrushRButtonDown(WORD tool, HGLOBAL& tip);
    BOOL BrushMouseMove(WORD, POINT) { return TRUE; }
    // The line width dialog's answer as the pen width: 1..10.
    static int LineWidthOf(const char* text);
    // Edit operations and transforms.
    virtual void TextLButtonDown(TMessage& msg, POINT p);
    virtual void PasteLButtonDown(TMessage& msg, POINT p);
    virtual void SkewLButtonDown(TMessage& msg, POINT p);
    virtual void SkewMouseMove(TMessage& msg, POINT p);
    virtual void SkewLButtonUP(TMessage& msg, POINT p);
    virtual void DrawSkewRect(HDC dc);
    virtual void ExitSkewMode();
    // Commands of the selection, painting and file parts.
    virtual void CMFileSave(TMessage& msg);
    virtual void CMFileSaveAs(TMessage& msg);
    virtual void CMLoadAlpha(TMessage& msg);
    virtual void CMSaveAlpha(TMessage& msg);
    virtual void CMSelectAll(TMessage& msg);
    virtual void CMDeselectAll(TMessage& msg);
    virtual void CMInverseRegion(TMessage& msg);
    virtual void CMBlurRegion(TMessage& msg);
    virtual void CMPaintRegion(TMessage& msg);

    // --- message handlers ---
    void WMLButtonDown(TMessage& msg);
    void WMLButtonUp(TMessage& msg);
    void WMMouseMove(TMessage& msg);
    void WMRButtonDown(TMessage& msg);
    void WMTimer(TMessage& msg);
    void WMKeyDown(TMessage& msg);
    void WMKeyUp(TMessage& msg);
    void WMSysKeyDown(TMessage& msg);
    void WMSysKeyUp(TMessage& msg);
    void WMSize(TMessage& msg) override;
    void WMMDIActivate(TMessage& msg) override;
    void WMMouseActivate(TMessage& msg);
    void WMQueryNewPalette(TMessage& msg);
    void WMPaletteChanged(TMessage& msg);
    void WMCancelMode(TMessage& msg);

    DECLARE_RESPONSE_TABLE(TDibWindow);

protected:
    // The program's frame: the window the colour and information messages go to.
    HWND FrameWindow() const;
    // The tool's release with the drag's last point.
    // `ending`: the drag is being ended for the user (an Alt polygon closes too).
    void ReleaseTool(TMessage& msg, POINT p, bool ending);
    void WandLButtonDown(TMessage& msg, POINT p);
    // Pixel v of Dib into Info's cursor (or foreground / background) pair.
    void ColoursOfPixel(DWORD v, DWORD& rgb, DWORD& cmyk) const;
    // Mapped point of a mouse message (signed 16-bit client coordinates).
    POINT ImagePoint(const TMessage& msg);
    void PickColour(POINT p, bool background);
    void ReleaseStash();
    // Ends the rubber line: erases it, releases the DC and the capture.
    void EndRubberLine();
    // The brush tools' stamps. `paint` is a ts::paint::StampPaint.
    void PaintStamp(TMessage& msg, POINT p, int paint, DWORD colour);
    void SmudgeStamp(TMessage& msg, POINT p);
    void CloneStamp(TMessage& msg, POINT p);
    // The rules every stamp begins with (stamp limit, distance travelled and
    // spacing, the stamp count): false when no stamp is laid at p.
    bool NextStamp(POINT p, bool limited);
    // Ctrl during a stroke: from the key state on a timer tick, else from
    // the message's key flags.
    static bool CtrlHeld(const TMessage& msg);
    // A changed pixel of Dib, shown in the display copy and on the screen.
    void ShowPixel(int x, int y, DWORD v);
    // The end of a stamp: on palette screens the pixels it changed are shown.
    void ShowStamp();
    // Stroke start of a tool with its cursor.
    void StartToolStroke(HGLOBAL& tip, POINT p, int tool);
    // The clone's source marker, from the press to the release.
    void PencilDot(POINT p, bool restore);
    void MakeCloneCaret();
    void PlaceCloneCaret(POINT source);
    void EndCloneCaret();

    // Edit state kept between the steps of one undoable operation.
    // UndoDib holds the whole other picture, or (when undoPiece_) only the
    // pixels of rcUndoPiece_: the part of the picture the step changed.
    BOOL undoPiece_ = 0;
    RECT rcUndoPiece_{};
    RECT rcFloat_{}; // where the floating image lies before any move
    POINT ptMoveAnchor_{};
    RECT rcMoveStart_{};
    int skewTool_ = 0; // the transform tool that made the last transform step
    int skewHandle_ = -1;
    int skewPair_ = 0;
    POINT ptQuad_[8]{}; // this window's transform quadrilateral (Para mirrors it)
    RECT rcHandle_[8]{};
    POINT ptDistort_[4]{}; // the corners of the last distort, for its redo
    // Exchanges the pixels of UndoDib (a piece at rcUndoPiece_) with Dib's.
    BOOL SwapPiece();
    // UndoDib becomes the piece of Dib at r (r as given; outside the picture 0).
    BOOL KeepPiece(const RECT& r);
    // Puts UndoDib's piece back into Dib.
    BOOL RestorePiece();
    // Where the mask may be non-zero: rcMask with rcRgn (which the feather
    // command grows), inside the picture.
    RECT MaskExtent();
    // The mask's piece at r, and the mask made of such a piece alone.
    TDib* MaskPiece(const RECT& r);
    void PutMaskPiece(TDib* piece, const RECT& r);
    void ReleaseUndo();
    BOOL RunStep(WORD kind, bool redo);
    void FillMaskRegion(HRGN region, const RECT& box, BYTE value);
    void FeatherNewSelection();
    void FinishSelectionDrag();
    void PlaceFloat(const RECT& at);
    void SetHandles();

private:
    // The alpha load's two versions change places (undo and redo alike).
    void ExchangeAlphaVersions();
    // The display copy reduced by k (pixel (i, j) = hDDB's (i k, j k)), so
    // that painting a reduced picture is a plain copy too; made when first
    // painted at that factor, refreshed with hDDB, dropped by SetupData.
    HBITMAP ReducedCopy(int k);
    void RefreshReduced(const RECT& r);
    void DropReduced();
    void SendReduced(HDC dest, HDC mem, const RECT& r, DWORD rop);
    // A dithered display copy's rectangle dithered again in place (false:
    // not done, the converted block is used).
    bool UpdateDitheredCopy(HDC mem, const RECT& r, bool wait);
    // UpdateDDBfromDIB's work on r, inside the picture, done now (with the
    // wait message when `wait`).
    void RefreshDisplayNow(const RECT& area, TDib* image, bool wait);
    // The part of the display copy still to be refreshed from Dib (0: none).
    HRGN hStale_ = 0;
    HBITMAP hReduced_ = 0;
    int reducedBy_ = 0;
    char* title_ = nullptr; // the document number, kept for the caption
};
