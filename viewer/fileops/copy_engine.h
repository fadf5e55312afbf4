// The copy/move engine behind the copy dialog: one step per timer tick.
//
// - Fetching asks the next-pair procedure for a pair. A destination that
//   exists stops the engine until the user answers (Answer). A pair whose
//   source and destination are one file is reported handled untouched.
// - A move first tries a rename; between drives (error 17) it copies.
// - A copy is written into a temporary file beside the destination, 16 KB a
//   step; only the complete, closed file with the source's date and time
//   takes the destination's place, by a rename. A failure or Cancel deletes
//   the temporary file alone, so a destination that stood stays whole.
// - A moved source is deleted only after its copy has taken its place.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "viewer/fileops/fileops_entries.h"

namespace ts::fileops {

enum class Step { Busy, AskReplace, Finished };

class CopyEngine {
public:
    CopyEngine(bool move, FILEPAIRPROC next, std::span<BYTE> buffer);
    ~CopyEngine();
    CopyEngine(const CopyEngine&) = delete;
    CopyEngine& operator=(const CopyEngine&) = delete;

    // One timer tick.
    Step Tick();
    // The user's answer to the replace question.
    Step Answer(bool replace);
    // Stops at once; an unfinished transfer is removed. The result is 100.
    void Cancel();

    bool Asking() const { return phase_ == Phase::Asking; }
    bool Transferring() const { return phase_ == Phase::Copying; }
    bool Finished() const { return phase_ == Phase::Finished; }
    std::int16_t Result() const { return result_; }
    const char* Source() const { return source_; }
    const char* Destination() const { return destination_; }
    bool Moving() const { return move_; }

private:
    enum class Phase { Fetch, Asking, Copying, Finished };

    Step Fetch();
    Step StartTransfer(bool replace);
    Step StartCopy();
    Step CopyBlock();
    Step CompleteCopy();
    Step PairDone();
    Step Finish(std::int16_t result);
    void CloseFiles();
    void DropTemporary();

    bool move_;
    FILEPAIRPROC next_;
    std::span<BYTE> buffer_;
    Phase phase_ = Phase::Fetch;
    std::int16_t result_ = 0;
    bool replacing_ = false;
    char source_[FILEOPS_PATHSIZE] = {};
    char destination_[FILEOPS_PATHSIZE] = {};
    std::string temporary_;
    HFILE in_ = HFILE_ERROR;
    HFILE out_ = HFILE_ERROR;
    std::uint32_t left_ = 0;
};

} // namespace ts::fileops
