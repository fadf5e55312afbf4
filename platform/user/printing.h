// Printing on the virtual printer: a printer DC (CreateDC with any driver
// but "DISPLAY") draws on a page framebuffer of the configured size;
// GetDeviceCaps gives HORZRES, VERTRES, LOGPIXELSX/Y and RC_BITBLT in
// RASTERCAPS. StartDoc opens a document, EndPage finishes a page, EndDoc
// writes the document into the print folder:
//   <folder>\<doc>_<job>_<page>.png  one PNG per page (doc: the document
//                                    name cut to 8 letters and digits)
//   <folder>\<doc>_<job>.pdf         the whole document, one picture a page
// The folder and the printer come from C:\WINDOWS\TESSERA.INI:
//   [printer]
//   folder=C:\PRINT       (the default)
//   device=name           sends the PDF to the host's `lp -d name` as well
// The abort procedure is called at the end of every page; FALSE from it
// ends the document (SP_APPABORT) and nothing more is written.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

struct DOCINFO {
    std::int16_t cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
};

using ABORTPROC = BOOL (*)(HDC, int);

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// Escape codes
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int NEXTBAND = 3;
constexpr int QUERYESCSUPPORT = 8;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;

int StartDoc(HDC hdc, const DOCINFO FAR* info);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);
// STARTDOC takes the document name as its input, SETABORTPROC the procedure
// (as its input pointer); NEWFRAME ends a page.
int Escape(HDC hdc, int escape, int inCount, LPCSTR inData, void FAR* outData);

namespace ts::user {
struct PrintedDocument {
    std::string name;
    std::vector<std::string> pages;  // host paths of the PNG pages
    std::string pdf;                 // host path of the PDF
    bool aborted = false;
    bool sentToPrinter = false;
};
// Every document printed in this session, the latest last.
const std::vector<PrintedDocument>& PrintedDocuments();
} // namespace ts::user
