/*
 * Embeds a thumbnail into one JPEG file, or cuts it out, by writing a complete new copy and
 * swapping it in at the end. ProcessFile reads the source into memory and turns away unsuitable
 * files before anything is written. Embed then decodes, shrinks and encodes through callbacks that
 * find their picture and output file in the task's Embedder; Remove merely copies what lies around
 * the segment. Both pass the finished copy to Finish, or an incomplete one to Abandon, and the
 * source stays untouched until ReplaceWith.
 */
#include "viewer/tools/iconembed/embed_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "viewer/tools/iconembed/embed_libraries.h"
#include "viewer/tools/iconembed/file_replace.h"
#include "viewer/tools/iconembed/jpeg_segments.h"

namespace iconembed {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Files beyond this are left alone rather than read whole.
constexpr long kLargestSource = 64L * 1024 * 1024;
constexpr std::size_t kPiece = 1024;

// Status texts (the same in both languages).
constexpr const char* kEmbedding = "アイコン埋め込み中";
constexpr const char* kRemoving = "アイコン削除中";
constexpr const char* kEmbeddingBytes = "%d バイトのアイコンを埋め込んでいます";

bool ReadWhole(const std::string& path, Bytes& out, WORD& date, WORD& time)
{
    HFILE h = _lopen(path.c_str(), OF_READ);
    if (h == HFILE_ERROR) return false;
    LONG size = _llseek(h, 0, SEEK_END_);
    // The size limit is tested before the buffer grows, and the seek back is needed because
    // measuring the size left the position at the end. The date and time are kept for Finish.
    bool ok = size >= 0 && size <= kLargestSource && _llseek(h, 0, SEEK_BEGIN) == 0 &&
              DosGetFileTime(h, &date, &time) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        ok = _hread(h, out.data(), size) == size;
    }
    _lclose(h);
    return ok;
}

bool Write(HFILE h, const std::uint8_t* p, std::size_t n)
{
    // In Win16 a write of zero bytes sets the file's length to the current position, so an empty
    // piece is never passed on.
    if (n == 0) return true;
    // A short count is a failure just like an error return.
    if (_hwrite(h, p, static_cast<LONG>(n)) == static_cast<LONG>(n)) return true;
    TaskEmbedder().stop = true; // the disk is full or failing: the run ends
    TaskEmbedder().diskFull = true;
    return false;
}

// Copies in pieces, letting the user stop between them.
bool WritePieces(HFILE h, const std::uint8_t* p, std::size_t n, bool pump)
{
    for (std::size_t done = 0; done < n; done += kPiece) {
        if (!Write(h, p + done, std::min(kPiece, n - done))) return false;
        // The last piece is followed by a pump too, so a stop that arrives then still drops the
        // finished copy.
        if (pump && !PumpMessages()) return false;
    }
    return true;
}

// Closes the new copy with the source's date and time, checks its size and
// puts it in the source's place.
bool Finish(HFILE h, const std::string& temp, const std::string& target, WORD date, WORD time, LONG expected)
{
    bool ok = DosSetFileTime(h, date, time) == 0 && _llseek(h, 0, SEEK_END_) == expected;
    // _lclose stands first in the expression so that the handle is closed even when a check above
    // has failed. The file must be closed before it is discarded or renamed.
    ok = _lclose(h) == 0 && ok;
    if (!ok) {
        Discard(temp);
        return false;
    }
    return ReplaceWith(temp, target);
}

void Abandon(HFILE h, const std::string& temp)
{
    _lclose(h);
    Discard(temp);
}

void ShowStatus(const char* status, const std::string& name)
{
    SetDlgItemText(TaskEmbedder().dialog, kCommentText, Sjis(status).c_str());
    SetDlgItemText(TaskEmbedder().dialog, kFileText, name.c_str());
}

struct Pictures {
    std::int16_t picture = -1, thumbnail = -1;
    // Gives the pictures back on each way out of Embed, also when MakeThumbnail stopped halfway
    // and thumbnail is still -1.
    ~Pictures()
    {
        TaskEmbedder().lib.imageQuit(thumbnail);
        TaskEmbedder().lib.imageQuit(picture);
    }
};

// Decodes the picture and shrinks it into the thumbnail picture.
bool MakeThumbnail(const std::string& path, const DECODESIZE& size, const ThumbSize& t, Pictures& p)
{
    Embedder& e = TaskEmbedder();
    p.picture = e.lib.imageInit(size.width, size.height);
    if (p.picture < 0) return false;
    e.lib.imageLock(p.picture);
    // DECODEPUT stores into e.target. It is the full-size picture while decoding and the thumbnail
    // while resizing, since imageResize delivers its result through the same callback.
    e.target = p.picture;
    std::int16_t r = e.lib.decode(e.dialog, path.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(&DECODEPUT));
    e.lib.imageUnlock(p.picture);
    if (r != DEC_OK || e.stop) return false;
    p.thumbnail = e.lib.imageInit(static_cast<std::int16_t>(t.width), static_cast<std::int16_t>(t.height));
    if (p.thumbnail < 0) return false;
    e.lib.imageLock(p.thumbnail);
    e.target = p.thumbnail;
    r = e.lib.imageResize(p.picture, 0, 0, size.width, size.height, static_cast<std::int16_t>(t.width),
                          static_cast<std::int16_t>(t.height), &DECODEPUT);
    e.lib.imageUnlock(p.thumbnail);
    e.target = -1;
    return r == DEC_OK && !e.stop;
}

FileOutcome Embed(const std::string& path, const Bytes& file, WORD date, WORD time)
{
    Embedder& e = TaskEmbedder();
    DECODESIZE size{};
    // The size is asked for first, so that a picture needing no thumbnail is skipped without being
    // decoded.
    if (e.lib.decode(e.dialog, path.c_str(), DECODE_INFO, &size) != DEC_OK) return FileOutcome::Skipped;
    ThumbSize t;
    if (!ThumbnailSize(size.width, size.height, e.settings, t)) return FileOutcome::Skipped;
    Pictures p;
    if (!MakeThumbnail(path, size, t, p)) return FileOutcome::Failed;

    std::string temp;
    HFILE h = CreateTemporary(path, temp);
    if (h == HFILE_ERROR) return FileOutcome::Failed;
    // The source's SOI, then the APP8 marker with a length of zero. The real length is known only
    // after encoding and is written over these two bytes at offset 4.
    const std::uint8_t head[] = {file[0], file[1], 0xFF, 0xE8, 0, 0};
    // ENCODESAVE appends to this handle directly behind the six head bytes and adds up thumbBytes,
    // so the fields must be set before encode runs.
    e.temp = h;
    e.thumbnail = p.thumbnail;
    e.thumbBytes = 0;
    std::int16_t r = Write(h, head, sizeof head)
                         ? e.lib.encode(&ENCODESAVE, &ENCODEGET, static_cast<std::int16_t>(t.width),
                                    static_cast<std::int16_t>(t.height), static_cast<std::int16_t>(e.settings.mode),
                                    static_cast<std::int16_t>(e.settings.quant))
                         : DEC_DISK_FULL;
    e.temp = HFILE_ERROR;
    e.thumbnail = -1;
    const long thumb = e.thumbBytes;
    // An oversized stream shows up here and not as an encoder error, because ENCODESAVE goes on
    // counting past the limit while returning 0.
    if (r != DEC_OK || e.stop || thumb <= 0 || thumb > kLargestThumbnail) {
        Abandon(h, temp);
        return FileOutcome::Failed;
    }
    char status[96];
    std::snprintf(status, sizeof status, Sjis(kEmbeddingBytes).c_str(), static_cast<int>(thumb + 4));
    SetDlgItemText(e.dialog, kCommentText, status);
    // A segment's length includes its own two bytes but not the marker, high byte first: a
    // thumbnail of 5000 bytes gives 5002, stored as 13 8A. The limit on thumb keeps this within 16
    // bits.
    const std::uint8_t length[] = {static_cast<std::uint8_t>((thumb + 2) >> 8),
                                   static_cast<std::uint8_t>(thumb + 2)};
    // The source follows from its third byte, as the head already holds its SOI. Only then does
    // the position move back to the length field.
    if (!WritePieces(h, file.data() + 2, file.size() - 2, false) || _llseek(h, 4, SEEK_BEGIN) != 4 ||
        !Write(h, length, 2)) {
        Abandon(h, temp);
        return FileOutcome::Failed;
    }
    // The marker and length add 4 bytes: 60000 bytes of source and a thumbnail of 5000 make 65004.
    const LONG expected = static_cast<LONG>(file.size() + 4 + static_cast<std::size_t>(thumb));
    return Finish(h, temp, path, date, time, expected) ? FileOutcome::Changed : FileOutcome::Failed;
}

FileOutcome Remove(const std::string& path, const Bytes& file, const SegmentWalk& w, WORD date, WORD time)
{
    std::string temp;
    HFILE h = CreateTemporary(path, temp);
    if (h == HFILE_ERROR) return FileOutcome::Failed;
    // Everything before and after the segment is kept. With APP8 at offset 2 and 5004 bytes long,
    // bytes 0 and 1 are written, then those from 5006 on.
    const std::size_t rest = w.app8Offset + w.app8Size;
    if (!Write(h, file.data(), w.app8Offset) || !WritePieces(h, file.data() + rest, file.size() - rest, true)) {
        Abandon(h, temp);
        return FileOutcome::Failed;
    }
    const LONG expected = static_cast<LONG>(file.size() - w.app8Size);
    return Finish(h, temp, path, date, time, expected) ? FileOutcome::Changed : FileOutcome::Failed;
}

} // namespace

FileOutcome ProcessFile(FileAction action, const std::string& name)
{
    std::string path;
    if (!ts::kernel::FullDosPath(name, path)) return FileOutcome::Skipped;
    // A read-only file is the user's to keep as it is.
    BYTE attrib = 0;
    if (DosGetAttributes(path.c_str(), &attrib) != 0 || (attrib & FA_RDONLY)) return FileOutcome::Skipped;
    Bytes file;
    WORD date = 0, time = 0;
    if (!ReadWhole(path, file, date, time)) return FileOutcome::Skipped;
    // Only embedding has this lower bound; a smaller file can still have its thumbnail removed.
    if (action == FileAction::Embed && static_cast<long>(file.size()) < kSmallestSource) return FileOutcome::Skipped;
    SegmentWalk w = WalkSegments(file);
    if (!w.walkable) return FileOutcome::Skipped;
    if (action == FileAction::Embed) {
        // Any APP8 counts as a thumbnail already there.
        if (w.hasApp8) return FileOutcome::Skipped;
        ShowStatus(kEmbedding, name);
        return Embed(path, file, date, time);
    }
    // Only a segment holding a JPEG stream is ours to remove; another
    // writer's APP8 stays.
    if (!w.hasApp8 || !w.app8IsThumbnail) return FileOutcome::Skipped;
    ShowStatus(kRemoving, name);
    return Remove(path, file, w, date, time);
}

} // namespace iconembed
