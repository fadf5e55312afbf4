// Writing a document through the encoder manager "enc.dll" of the program
// directory: its formats, the choice among several for one extension, and
// the write into a temporary file that replaces the target only when the
// format wrote the whole picture.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/task.h"
#include "viewer/decoders/decode_contract.h"
#include "viewer/encoders/enc/enc_entries.h"

namespace ts::kvtfltio {

namespace {

// The picture the running encode reads; encoders run one at a time.
thread_local const DibRows* tSource = nullptr;

// The encoder's callback has no parameter for a context, so the picture comes from the thread's
// tSource, which Write sets around the call. Outside an encode it answers 1, the same failure Get
// reports.
std::int16_t GetRows(
    std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE FAR* bits)
{
    return tSource ? tSource->Get(x, y, w, h, lineBytes, bits) : 1;
}

// The remainder keeps the number to four digits and the name within 8.3: task 5 at attempt 3 gives
// "~FIO0038.TMP". An empty name means the attempts are used up.
std::string ExportTemporaryName(const std::string&, int attempt)
{
    if (attempt >= 1000) return {};
    char name[16];
    std::snprintf(name, sizeof name, "~FIO%04d.TMP", (int(GetCurrentTask()) * 7 + attempt) % 10000);
    return name;
}

// The size is the position reached by seeking to the end. A file that cannot be opened, or a
// failed seek, counts as nothing written.
bool WroteSomething(const std::string& path)
{
    const HFILE h = _lopen(path.c_str(), OF_READ);
    if (h == HFILE_ERROR) return false;
    const LONG size = _llseek(h, 0, 2);
    _lclose(h);
    return size > 0;
}

} // namespace

EncoderManager::EncoderManager()
{
    library_ = LoadLibrary("enc.dll");
    if (library_ < 32) {
        // Values below 32 are error codes, not handles; zero keeps the destructor from freeing
        // one.
        library_ = 0;
        return;
    }
    num_ = reinterpret_cast<void*>(GetProcAddress(library_, "ImgEncNum"));
    ext_ = reinterpret_cast<void*>(GetProcAddress(library_, "ImgEncExt"));
    type_ = reinterpret_cast<void*>(GetProcAddress(library_, "ImgEncType"));
    func_ = reinterpret_cast<void*>(GetProcAddress(library_, "ImgEncFunc"));
    // ok() tests func_ alone, so clearing it makes one missing entry disable the whole manager.
    if (!num_ || !ext_ || !type_) func_ = nullptr;
}

EncoderManager::~EncoderManager()
{
    if (library_) FreeLibrary(library_);
}

// Empty names and repeats are dropped, so a position in this list is not a format index; FormatFor
// supplies the index for Write.
std::vector<std::string> EncoderManager::Extensions() const
{
    std::vector<std::string> out;
    if (!ok()) return out;
    const int n = reinterpret_cast<IMGENCNUMPROC>(num_)();
    for (int i = 0; i < n; ++i) {
        LPCSTR e = reinterpret_cast<IMGENCEXTPROC>(ext_)(std::int16_t(i));
        if (!e || !*e) continue;
        std::string x = e;
        for (char& c : x) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
    }
    return out;
}

int EncoderManager::FormatFor(HWND owner, const std::string& name, int previous) const
{
    if (!ok()) return -1;
    return reinterpret_cast<IMGENCTYPEPROC>(type_)(owner, name.c_str(), std::int16_t(previous));
}

// The picture is checked before the target, and both before a temporary file is made. From then on
// the target changes only through the commit, which needs DEC_OK and a file that is not empty.
std::int16_t EncoderManager::Write(HWND owner, int index, const std::string& dosPath, HGLOBAL dib) const
{
    if (!ok()) return DEC_OPEN_FAILED;
    DibRows rows;
    if (!rows.Open(dib)) return DEC_UNSUPPORTED;
    if (kernel::CheckReplaceable(dosPath) != 0) return DEC_OPEN_FAILED;
    std::string temporary;
    const HFILE reserved = kernel::CreateTemporaryBeside(dosPath, ExportTemporaryName, temporary);
    if (reserved == HFILE_ERROR) return DEC_OPEN_FAILED;
    _lclose(reserved); // the format writes it by name
    const DibRows* outer = tSource;
    tSource = &rows;
    std::int16_t r = reinterpret_cast<IMGENCFUNCPROC>(func_)(owner, std::int16_t(index), temporary.c_str(), &GetRows,
        std::int16_t(rows.width()), std::int16_t(rows.height()));
    // The rows are local to this call, so the pointer must not outlive it; restoring the former
    // value also lets an encode nested in another finish properly.
    tSource = outer;
    rows.Close();
    // Changing the code here sends an empty file to the discard branch instead of over the target.
    if (r == DEC_OK && !WroteSomething(temporary)) r = DEC_CANCELLED;
    if (r == DEC_OK) {
        if (kernel::CommitReplacement(temporary, dosPath) != 0) r = DEC_OPEN_FAILED;
    } else {
        kernel::DiscardTemporary(temporary);
    }
    return r;
}

} // namespace ts::kvtfltio
