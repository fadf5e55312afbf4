/*
 * Copies or moves file pairs in small steps, so that its caller stays responsive. Each Tick runs
 * the step of the current phase: Fetch gets a pair and may wait in Asking, StartTransfer renames
 * or opens a copy, and CopyBlock repeats until CompleteCopy puts the file in place. PairDone then
 * leads back to Fetch. Finish is the one way into the last phase, and the first error ends the
 * whole run, not just the pair.
 */
#include "viewer/fileops/copy_engine.h"

#include <algorithm>

#include "platform/kernel/kernel.h"
#include "viewer/fileops/file_places.h"

namespace ts::fileops {

CopyEngine::CopyEngine(bool move, FILEPAIRPROC next, std::span<BYTE> buffer)
    : move_(move), next_(next), buffer_(buffer)
{
}

// An engine destroyed in mid-copy leaves no temporary file. The files are closed first so that the
// deletion does not meet an open handle.
CopyEngine::~CopyEngine()
{
    CloseFiles();
    DropTemporary();
}

Step CopyEngine::Tick()
{
    switch (phase_) {
    case Phase::Fetch: return Fetch();
    case Phase::Copying: return CopyBlock();
    case Phase::Asking: return Step::AskReplace;
    case Phase::Finished: break;
    }
    return Step::Finished;
}

Step CopyEngine::Answer(bool replace)
{
    // An answer that nobody asked for counts as an ordinary tick.
    if (phase_ != Phase::Asking) return Tick();
    // A refused pair is skipped without FILEPAIR_DONE, so the next-pair procedure is not told that
    // it was handled.
    if (!replace) {
        phase_ = Phase::Fetch;
        return Step::Busy;
    }
    return StartTransfer(true);
}

void CopyEngine::Cancel()
{
    // A run that has ended keeps its result.
    if (phase_ == Phase::Finished) return;
    CloseFiles();
    DropTemporary();
    Finish(FILEOPS_STOPPED);
}

Step CopyEngine::Fetch()
{
    source_[0] = destination_[0] = '\0';
    const std::int16_t answer = next_ ? next_(FILEPAIR_NEXT, source_, destination_) : std::int16_t{-1};
    // Ends both names within their buffers, whatever the procedure wrote.
    source_[FILEOPS_PATHSIZE - 1] = destination_[FILEOPS_PATHSIZE - 1] = '\0';
    if (answer == -1) return Finish(FILEOPS_OK);
    if (answer != 0) return Finish(answer);
    // Copying or moving a file onto itself would destroy it: nothing to do.
    if (SameFile(source_, destination_)) return PairDone();
    // Only a plain file gives 0 and raises the question; a folder of that name goes on to
    // StartTransfer unasked.
    if (FileExists(destination_) == 0) {
        phase_ = Phase::Asking;
        return Step::AskReplace;
    }
    return StartTransfer(false);
}

Step CopyEngine::StartTransfer(bool replace)
{
    replacing_ = replace;
    // A read-only destination (or a folder) is never replaced.
    if (replace)
        if (const int error = kernel::CheckReplaceable(destination_)) return Finish(static_cast<std::int16_t>(error));
    if (move_) {
        const int error = replace ? DosReplaceFile(source_, destination_) : DosRename(source_, destination_);
        if (error == 0) return PairDone();
        // Only a move between drives falls through to the copy; any other rename error ends the
        // run.
        if (error != DOSERR_NOT_SAME_DEVICE) return Finish(static_cast<std::int16_t>(error));
    }
    return StartCopy();
}

Step CopyEngine::StartCopy()
{
    DOSFIND find{};
    if (DosFindFirst(source_, 0, &find) != 0) return Finish(DOSERR_FILE_NOT_FOUND);
    // The size found now fixes how much is copied; CompleteCopy checks that it still holds.
    left_ = find.size;
    DosFindClose(&find);
    in_ = _lopen(source_, OF_READ | OF_SHARE_DENY_WRITE);
    if (in_ == HFILE_ERROR) return Finish(FILEOPS_FILEERROR);
    out_ = kernel::CreateTemporaryBeside(destination_, CopyTemporaryName, temporary_);
    if (out_ == HFILE_ERROR) {
        // With the name cleared, DropTemporary has nothing to delete after a failed creation.
        temporary_.clear();
        CloseFiles();
        return Finish(FILEOPS_FILEERROR);
    }
    phase_ = Phase::Copying;
    return Step::Busy;
}

Step CopyEngine::CopyBlock()
{
    // An empty source comes here on its first tick and is completed at once.
    if (left_ == 0) return CompleteCopy();
    // With a buffer of 16384 bytes, a file of 40000 goes as 16384, 16384 and 7232; the tick after
    // that completes it.
    const UINT bytes = static_cast<UINT>(std::min<std::uint32_t>(left_, static_cast<std::uint32_t>(buffer_.size())));
    // A short read or write leaves an incomplete copy: it is removed and the
    // copy ends with 111.
    if (_lread(in_, buffer_.data(), bytes) != bytes || _lwrite(out_, buffer_.data(), bytes) != bytes) {
        CloseFiles();
        DropTemporary();
        return Finish(FILEOPS_FILEERROR);
    }
    left_ -= bytes;
    return Step::Busy;
}

Step CopyEngine::CompleteCopy()
{
    // The source must end where its size said.
    BYTE probe = 0;
    // One more byte means that the source grew during the copy, which is then dropped.
    const bool atEnd = _lread(in_, &probe, 1) == 0;
    WORD date = 0, time = 0;
    // The time is set while the output is still open and after its last write, which would change
    // it again.
    if (DosGetFileTime(in_, &date, &time) == 0) DosSetFileTime(out_, date, time);
    // Closing can still report a failed write, so its result counts for the output but not for the
    // source.
    const bool closedOut = _lclose(out_) == 0;
    out_ = HFILE_ERROR;
    _lclose(in_);
    in_ = HFILE_ERROR;
    if (!atEnd || !closedOut) {
        DropTemporary();
        return Finish(FILEOPS_FILEERROR);
    }
    const int placed =
        replacing_ ? kernel::CommitReplacement(temporary_, destination_) : DosRename(temporary_.c_str(), destination_);
    if (placed != 0) {
        DropTemporary();
        return Finish(FILEOPS_FILEERROR);
    }
    // The file now stands under the destination's name, so the old name must not be deleted later.
    temporary_.clear();
    if (move_) {
        const int error = DosDelete(source_);
        if (error != 0) return Finish(static_cast<std::int16_t>(error));
    }
    return PairDone();
}

Step CopyEngine::PairDone()
{
    if (next_) next_(FILEPAIR_DONE, source_, destination_);
    phase_ = Phase::Fetch;
    return Step::Busy;
}

Step CopyEngine::Finish(std::int16_t result)
{
    result_ = result;
    phase_ = Phase::Finished;
    return Step::Finished;
}

void CopyEngine::CloseFiles()
{
    if (in_ != HFILE_ERROR) _lclose(in_);
    if (out_ != HFILE_ERROR) _lclose(out_);
    in_ = out_ = HFILE_ERROR;
}

void CopyEngine::DropTemporary()
{
    if (!temporary_.empty()) DosDelete(temporary_.c_str());
    temporary_.clear();
}

} // namespace ts::fileops
