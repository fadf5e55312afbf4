/*
 * Builds lookup tables from code counts and symbols, giving out codes in order of length. The
 * counts are checked first, so a set that does not fit takes no table. Each code is then spread
 * over the entries it prefixes, in the first level or through a linked second-level table. A
 * failure after that leaves the tables taken so far marked as used.
 */
#include "viewer/decoders/jpegdec/huffman.h"

namespace jpegdec {

namespace {

int TakeTable(HuffPool& pool)
{
    if (pool.used >= pool.capacity) return -1;
    int n = pool.used++;
    for (HuffEntry& e : pool.tables[n]) e = {0, 0, 0, kNoTable};
    return n;
}

// Fills the entries of one code of `length` <= 8 bits with value `code`.
void FillCode(HuffEntry* table, int length, int code, int category, std::uint8_t step)
{
    if (length + category > 8) {
        int first = code << (8 - length);
        for (int i = 0; i < (1 << (8 - length)); ++i)
            table[first + i] = {static_cast<std::int8_t>(-length), static_cast<std::int8_t>(category), step, 0};
        return;
    }
    // Length 3, code 5 and category 2 leave 3 spare bits: i = 1 means value -2 and fills entries
    // 168...175 with length 5.
    int spare = 8 - length - category;
    for (int i = 0; i < (1 << category); ++i) {
        int value = 0;
        if (category > 0) value = (i >> (category - 1)) ? i : i - (1 << category) + 1;
        int first = ((code << category) | i) << spare;
        for (int j = 0; j < (1 << spare); ++j)
            table[first + j] = {static_cast<std::int8_t>(length + category), static_cast<std::int8_t>(value), step, 0};
    }
}

} // namespace

int BuildHuffTable(HuffPool& pool, bool ac, const std::uint8_t counts[16], const std::uint8_t* symbols)
{
    long code = 0;
    for (int length = 1; length <= 16; ++length) {
        // Counts of 0, 2, 3 give codes 0...1 of 2 bits, then 4...6 of 3 bits.
        if (code + counts[length - 1] > (1L << length)) return -1;
        code = (code + counts[length - 1]) << 1;
    }
    int root = TakeTable(pool);
    if (root < 0) return -1;
    code = 0;
    int next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int n = 0; n < counts[length - 1]; ++n, ++code) {
            std::uint8_t s = symbols[next++];
            int category = s & 0x0F;
            std::uint8_t step = 0;
            if (ac && s != 0x00) step = static_cast<std::uint8_t>(2 * ((s >> 4) + 1));
            if (length <= 8) {
                FillCode(pool.tables[root], length, static_cast<int>(code), category, step);
                continue;
            }
            // The first 8 bits pick the link: the 11-bit code 2034 goes to entry 254, and its last
            // 3 bits, 2, become the code in the second level.
            HuffEntry& link = pool.tables[root][code >> (length - 8)];
            if (link.length != 0) return -1;  // cannot happen with counts that passed the check
            if (link.sub == kNoTable) {
                int sub = TakeTable(pool);
                if (sub < 0) return -1;
                link = {0, 0, 0, static_cast<std::uint8_t>(sub)};
            }
            int rest = length - 8;
            FillCode(pool.tables[link.sub], rest, static_cast<int>(code & ((1L << rest) - 1)), category, step);
        }
        code <<= 1;
    }
    return root;
}

} // namespace jpegdec
