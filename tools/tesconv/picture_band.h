// A band of decoded rows between a decoder running on its own thread and an
// encoder pulling blocks from the top down: the decoder waits while the band
// is full, the encoder while the rows it asks for are not yet whole. The rows
// live in a ring, so none moves: a row above the encoder's last pull makes
// room for one below, and memory stays a few strips however large the
// picture. The ring grows only when the encoder waits for rows that do not
// fit yet (a decoder's strips taller than the band).
//
// The decoder must deliver its blocks from the top down (every decoder of the
// suite does): a block above one already delivered stops the decode, and
// outOfOrder() tells the host to take the picture whole instead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "tools/tesconv/row_target.h"
#include "viewer/decoders/decode_contract.h"

class PictureBand final : public RowTarget {
public:
    PictureBand(std::int32_t width, std::int32_t height);

    // The decoder's side: DECODEPUT's arguments; a non-zero result stops the
    // decode (DEC_CANCELLED: the encoder has gone, or the block came out of
    // order; DEC_NO_MEMORY: the band could not grow to hold it).
    std::int16_t put(
        std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t lineBytes, const BYTE* bits);
    // The same for a reader of whole rows that fills them in the ring itself
    // (see RowTarget); 0 as put would give a result.
    std::int32_t reserve(std::int32_t y, std::int32_t n, BYTE*& rows) override;
    // The decode is over with `result`: every row it delivered is whole.
    void decoded(std::int16_t result);

    // The encoder's side: ENCODEGET's arguments. Blocks beyond the picture's
    // edges are left as they are. Returns the decode's result when it ended
    // before the rows asked for.
    std::int16_t get(
        std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t lineBytes, BYTE* bits);
    // The encoder is done: a decoder still waiting gives up.
    void abandon();

    bool outOfOrder() const { return outOfOrder_; }

private:
    BYTE* row(std::int32_t y) { return ring_.get() + static_cast<std::size_t>(y % slots_) * lineBytes_; }
    std::int16_t makeRoom(std::unique_lock<std::mutex>& lock, std::int32_t end);
    std::int16_t startStrip(std::unique_lock<std::mutex>& lock, std::int32_t y, std::int32_t end);
    bool grow(std::int32_t slots);
    std::int16_t waitFor(std::int32_t y, std::int32_t end);
    void copyOut(std::int32_t x, std::int32_t y, std::int32_t end, std::int32_t w, std::int32_t lineBytes, BYTE* bits);

    const std::int32_t width_, height_;
    const std::size_t lineBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    struct FreeRing {
        void operator()(BYTE* ring) const { std::free(ring); }
    };
    using Ring = std::unique_ptr<BYTE, FreeRing>;
    Ring ring_; // row y in slot y % slots_
    std::int32_t slots_ = 0;
    std::int32_t filled_ = 0; // rows below this have never been delivered (are black)
    std::int32_t whole_ = 0; // rows above this are fully delivered
    std::int32_t strip_ = 0; // the top of the strip being delivered
    std::int32_t floor_ = 0; // the encoder needs no row above this
    std::int32_t waitingFor_ = 0; // the encoder waits for rows above this
    bool decoderWaiting_ = false;
    std::int32_t resumeFloor_ = 0; // the waiting decoder is woken when the floor reaches this
    bool finished_ = false, abandoned_ = false, outOfOrder_ = false;
    std::int16_t result_ = DEC_OK;
    std::int16_t refused_ = DEC_OK; // why reserve() last stopped a reader
    // The encoder's own: rows [floor_, readyEnd_) are whole and stay while
    // its pulls keep to row floor_, so those pulls take no lock.
    std::int32_t readyEnd_ = 0, readyFilled_ = 0;
};
