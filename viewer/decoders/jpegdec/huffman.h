// Huffman lookup tables: each is indexed by the next 8 bits of the stream.
// Codes of up to 8 bits resolve in the first level, with the magnitude bits
// folded in when code and magnitude fit in 8 bits together; longer codes go
// through a second-level table taken from the same pool.
#pragma once

#include <cstdint>

namespace jpegdec {

struct HuffEntry {
    // > 0: bits taken by code and magnitude; `value` is the final value.
    // < 0: minus the code length; `value` is the magnitude category.
    // 0: a second-level table (`sub`), or no code here (`sub` == kNoTable).
    std::int8_t length;
    std::int8_t value;
    // 2 x (run + 1): 0 for end-of-block, 32 for the 16-zero run (AC only).
    std::uint8_t step;
    std::uint8_t sub;
};

constexpr std::uint8_t kNoTable = 0xFF;
constexpr int kDcPoolTables = 4;
constexpr int kAcPoolTables = 17;

using HuffTable = HuffEntry[256];

struct HuffPool {
    HuffTable* tables;
    int capacity;
    int used;
};

// Builds one table from its 16 code counts and its symbols into the pool;
// returns the first-level table's number, or -1 when the pool is full or the
// counts give more codes of a length than the length can hold.
int BuildHuffTable(HuffPool& pool, bool ac, const std::uint8_t counts[16], const std::uint8_t* symbols);

} // namespace jpegdec
