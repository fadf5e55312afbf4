/*
 * Gathers small writes in memory and passes them to the kernel in order. Write fills the buffer,
 * Flush empties it, and WriteThrough makes the kernel calls and checks their counts. A full disk
 * may therefore show only in a later Write or in Close, whose result has to be looked at. A file_
 * of HFILE_ERROR means that no file is open.
 */
#include "viewer/encoders/common/encoder_file.h"

#include <cstring>
#include <new>

#include "platform/kernel/file.h"
#include "viewer/decoders/decode_contract.h"

namespace ts::enc {

namespace {
// The kernel writes at most this much in one _hwrite; larger blocks go in
// pieces so that each piece's count can be checked.
constexpr std::size_t kWritePiece = 1u << 30;
} // namespace

EncoderFile::~EncoderFile()
{
    if (file_ != HFILE_ERROR) {
        Flush();
        _lclose(file_);
    }
}

std::int16_t EncoderFile::Create(LPCSTR path)
{
    if (path == nullptr || *path == '\0')
        return DEC_OPEN_FAILED;
    file_ = _lcreat(path, 0);
    if (file_ == HFILE_ERROR) return DEC_OPEN_FAILED;
    if (!buffer_) buffer_.reset(new (std::nothrow) BYTE[kBufferBytes]);
    used_ = 0;
    return DEC_OK;
}

std::int16_t EncoderFile::Write(const BYTE* bytes, std::size_t count)
{
    if (file_ == HFILE_ERROR)
        return DEC_DISK_FULL;
    if (!buffer_ || count == 0) return WriteThrough(bytes, count);
    // used_ never exceeds the buffer size, so the subtraction cannot wrap. With 60,000 bytes held
    // and 10,000 coming, only 5,536 are free: the old bytes are written first, which keeps the
    // order.
    if (count > kBufferBytes - used_) {
        if (const std::int16_t r = Flush(); r != DEC_OK) return r;
        if (count >= kBufferBytes) return WriteThrough(bytes, count);
    }
    std::memcpy(buffer_.get() + used_, bytes, count);
    used_ += count;
    return DEC_OK;
}

std::int16_t EncoderFile::Flush()
{
    // Cleared before writing, so bytes whose write failed are not written again by Close or the
    // destructor.
    const std::size_t count = used_;
    used_ = 0;
    return count == 0 ? DEC_OK : WriteThrough(buffer_.get(), count);
}

std::int16_t EncoderFile::WriteThrough(const BYTE* bytes, std::size_t count)
{
    while (count > 0) {
        const std::size_t piece = count < kWritePiece ? count : kWritePiece;
        const LONG written = _hwrite(file_, bytes, static_cast<LONG>(piece));
        if (written < 0 || static_cast<std::size_t>(written) != piece)
            return DEC_DISK_FULL;
        bytes += piece;
        count -= piece;
    }
    return DEC_OK;
}

std::int16_t EncoderFile::Close(std::int16_t result)
{
    if (file_ == HFILE_ERROR)
        return result;
    // The file is flushed and closed even after a failed encode; the caller's own error then takes
    // precedence.
    const std::int16_t flushed = Flush();
    const HFILE closed = _lclose(file_);
    file_ = HFILE_ERROR;
    if (result != DEC_OK)
        return result;
    return flushed != DEC_OK || closed == HFILE_ERROR ? DEC_DISK_FULL : DEC_OK;
}

ByteSink EncoderFile::Sink()
{
    // The sink holds a bare pointer to this object, which must outlive it.
    return ByteSink{[](void* context, const BYTE* bytes, std::size_t count) {
                        return static_cast<EncoderFile*>(context)->Write(bytes, count);
                    },
                    this};
}

} // namespace ts::enc
