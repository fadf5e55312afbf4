// Print jobs on the virtual printer: pages as PNG files and the document as
// one PDF in the print folder, optionally handed to the host's `lp`.
#include <cctype>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/gdi/surface_dc.h"
#include "platform/user/pdf_writer.h"
#include "platform/user/printing.h"

// Turns what is drawn on a printer DC into files. StartDoc opens a job under the DC's handle in
// one shared spooler, each EndPage writes the surface as a PNG and adds it to the job's PDF, and
// EndDoc writes that PDF. EndDoc, AbortDoc and a refusing abort procedure all end in Finish, which
// files the record and removes the job. Escape leads the older codes to the same functions.
extern char** environ;

namespace ts::user {

namespace {

struct Job {
    std::string name;
    std::string stem; // DOS path without the page and extension
    std::string hostStem; // the same on the host, for the records
    int pagesDone = 0;
    // The PDF grows in memory and reaches the disk only in Finish.
    PdfWriter pdf;
    PrintedDocument record;
};

struct Spooler {
    std::map<HDC, Job> jobs;
    // Kept apart from the jobs, so a procedure can be set before StartDoc.
    std::map<HDC, ABORTPROC> abortProcs;
    std::vector<PrintedDocument> printed;
    int nextJob = 1;
};

Spooler& P()
{
    static Spooler p;
    return p;
}

std::string Setting(const char* key, const char* fallback)
{
    char value[260];
    GetPrivateProfileString("printer", key, fallback, value, sizeof value, "TESSERA.INI");
    return value;
}

// Keeps the first eight ASCII letters and digits in capitals: "Q3 report-final" gives "Q3REPORT".
// A null name, or one with none of them, gives "DOC".
std::string DocStem(const char* name)
{
    std::string s;
    for (const char* p = name; p && *p && s.size() < 8; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80 && std::isalnum(c)) s += static_cast<char>(std::toupper(c));
    }
    return s.empty() ? "DOC" : s;
}

// Through the platform's files, so the drive's rules hold (pages on the
// user's own drive are the user's only).
bool WriteFile(const std::string& dosPath, const std::vector<std::uint8_t>& bytes)
{
    const HFILE h = _lcreat(dosPath.c_str(), 0);
    if (h == HFILE_ERROR) return false;
    const auto n = static_cast<LONG>(bytes.size());
    const bool written = _hwrite(h, bytes.data(), n) == n;
    // The close comes first in the test, so the file is closed even when the write fell short.
    return _lclose(h) == 0 && written;
}

bool IsFolder(const std::string& dos)
{
    BYTE attributes = 0;
    return DosGetAttributes(dos.c_str(), &attributes) == 0 && (attributes & FA_DIREC);
}

// The page as R, G, B rows, top row first.
std::vector<std::uint8_t> RgbOf(const gdi::Surface& s)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 3u);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < s.height; ++y) {
        const std::uint8_t* p = s.row(y);
        for (int x = 0; x < s.width; ++x, p += 3, out += 3) {
            // The surface stores blue first, so the outer bytes trade places.
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
    }
    return rgb;
}

// The arguments go to the program directly, without a shell, so a name with spaces stays one
// argument. The call blocks until lp ends, which also reaps the child process.
void SendToPrinter(const std::string& device, const std::string& pdf)
{
    std::string d = device, file = pdf;
    char lp[] = "lp", dash[] = "-d";
    char* argv[] = {lp, dash, d.data(), file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lp", nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

// The print folder, made (one level after another) when it does not exist
// yet; false when it cannot be.
bool PrintFolder(const std::string& dos)
{
    if (IsFolder(dos)) return true;
    // The search starts at 3 to step over a drive root such as C:\. For C:\OUT\PDF it makes
    // C:\OUT, then C:\OUT\PDF. Levels that already exist may refuse, so only the final check
    // counts.
    for (std::size_t at = dos.find('\\', 3); ; at = dos.find('\\', at + 1)) {
        std::string part = dos.substr(0, at);
        DosMkDir(part.c_str());
        if (at == std::string::npos) break;
    }
    return IsFolder(dos);
}

// Ends a job whatever the outcome. A document without pages succeeds but gets no PDF, and an
// aborted one keeps the PNG pages already written.
int Finish(HDC hdc, bool aborted)
{
    auto it = P().jobs.find(hdc);
    if (it == P().jobs.end()) return SP_ERROR;
    Job& job = it->second;
    job.record.aborted = aborted;
    int result = 1;
    if (!aborted && job.pdf.pages() > 0) {
        job.record.pdf = job.hostStem + ".pdf";
        if (!WriteFile(job.stem + ".pdf", job.pdf.Finish())) {
            job.record.pdf.clear();
            result = SP_OUTOFDISK;
        } else if (std::string device = Setting("device", ""); !device.empty()) {
            SendToPrinter(device, job.record.pdf);
            job.record.sentToPrinter = true;
        }
    }
    // The record is copied before the erase, because the job it belongs to is gone afterwards.
    P().printed.push_back(job.record);
    P().jobs.erase(it);
    return result;
}

} // namespace

const std::vector<PrintedDocument>& PrintedDocuments() { return P().printed; }

// Drops open jobs and abort procedures too, and job numbers start at 1 again.
void ResetPrinting() { P() = Spooler{}; }

} // namespace ts::user

using namespace ts::user;

int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    if (!ts::gdi::SurfaceOfDC(hdc)) return SP_ERROR;
    P().abortProcs[hdc] = proc;
    return 1;
}

// Returns the job number, and refuses a second document on a DC that still has one open. The
// folder is made before the job is entered, so a failure leaves nothing behind.
int StartDoc(HDC hdc, const DOCINFO FAR* info)
{
    if (!ts::gdi::SurfaceOfDC(hdc) || P().jobs.count(hdc)) return SP_ERROR;
    std::string folder, hostFolder;
    if (!ts::kernel::FullDosPath(Setting("folder", "C:\\PRINT"), folder) || !PrintFolder(folder) ||
        !ts::kernel::DosToHostPath(folder, hostFolder))
        return SP_OUTOFDISK;
    Job job;
    job.name = info && info->lpszDocName ? info->lpszDocName : "";
    int number = P().nextJob++;
    char tail[24];
    std::snprintf(tail, sizeof tail, "_%03d", number);
    const std::string file = DocStem(job.name.c_str()) + tail;
    // A root folder already ends in a separator, so none is added. A document "Letter" as job 1
    // gives C:\PRINT\LETTER_001.
    job.stem = folder + (folder.back() == '\\' ? "" : "\\") + file;
    job.hostStem = hostFolder + (hostFolder.back() == '/' ? "" : "/") + file;
    job.record.name = job.name;
    P().jobs[hdc] = std::move(job);
    // Drawing done before StartDoc must not show on the first page.
    ts::gdi::ClearPrinterPage(hdc);
    return number;
}

int StartPage(HDC hdc) { return P().jobs.count(hdc) ? 1 : SP_ERROR; }

int EndPage(HDC hdc)
{
    auto it = P().jobs.find(hdc);
    ts::gdi::Surface* page = ts::gdi::SurfaceOfDC(hdc);
    if (it == P().jobs.end() || !page) return SP_ERROR;
    auto proc = P().abortProcs.find(hdc);
    // The procedure is asked before the page is written, so a refused page leaves no file. The job
    // is then gone, and a later EndDoc returns SP_ERROR.
    if (proc != P().abortProcs.end() && proc->second && !proc->second(hdc, 0)) {
        Finish(hdc, true);
        return SP_APPABORT;
    }
    Job& job = it->second;
    char tail[24];
    std::snprintf(tail, sizeof tail, "_%02d.png", job.pagesDone + 1);
    // On failure the page is neither counted nor cleared, and the job stays open.
    if (!WriteFile(job.stem + tail, ts::gdi::EncodePng(*page))) return SP_OUTOFDISK;
    job.record.pages.push_back(job.hostStem + tail);
    ts::gdi::PrinterSettings settings = ts::gdi::GetPrinterSettings();
    job.pdf.AddPage(page->width, page->height, settings.dpi > 0 ? settings.dpi : 300, RgbOf(*page));
    ++job.pagesDone;
    ts::gdi::ClearPrinterPage(hdc);
    return 1;
}

int EndDoc(HDC hdc)
{
    P().abortProcs.erase(hdc);
    return Finish(hdc, false);
}

int AbortDoc(HDC hdc)
{
    P().abortProcs.erase(hdc);
    return Finish(hdc, true) == SP_ERROR ? SP_ERROR : 1;
}

int Escape(HDC hdc, int escape, int, LPCSTR inData, void FAR*)
{
    switch (escape) {
    case NEWFRAME: return EndPage(hdc);
    case ABORTDOC: return AbortDoc(hdc);
    case SETABORTPROC: return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<char*>(inData)));
    case STARTDOC: {
        DOCINFO info{sizeof(DOCINFO), inData, nullptr};
        return StartDoc(hdc, &info);
    }
    case ENDDOC: return EndDoc(hdc);
    case QUERYESCSUPPORT: {
        // The code asked about is a 16-bit number behind the input pointer; a null pointer reads
        // as 0, which is not supported.
        int asked = inData ? *reinterpret_cast<const std::int16_t*>(inData) : 0;
        return asked == NEWFRAME || asked == ABORTDOC || asked == SETABORTPROC || asked == STARTDOC ||
               asked == ENDDOC || asked == QUERYESCSUPPORT;
    }
    default: return 0;
    }
}
