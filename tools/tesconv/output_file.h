// The file a writer fills, through the platform's file handles: every write
// is checked, and finish() says whether all of it reached the file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/file.h"
#include "viewer/decoders/decode_contract.h"

class OutputFile {
public:
    explicit OutputFile(const std::string& dosPath) : h_(_lcreat(dosPath.c_str(), 0)) {}
    ~OutputFile()
    {
        if (h_ != HFILE_ERROR) _lclose(h_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool opened() const { return h_ != HFILE_ERROR; }
    // Once a write falls short (a full drive), the rest are not tried.
    void write(const void* bytes, std::size_t n)
    {
        if (ok_ && n > 0) ok_ = opened() && _hwrite(h_, bytes, static_cast<LONG>(n)) == static_cast<LONG>(n);
    }
    // Closes the file: 0, 111 when it could not be made, 107 when not all
    // of it was written.
    std::int16_t finish()
    {
        if (!opened()) return DEC_OPEN_FAILED;
        const bool closed = _lclose(h_) == 0;
        h_ = HFILE_ERROR;
        return closed && ok_ ? DEC_OK : DEC_DISK_FULL;
    }

private:
    HFILE h_;
    bool ok_ = true;
};
