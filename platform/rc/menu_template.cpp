// Menu templates and accelerator tables: the layouts are described in
// templates.h.
#include "platform/rc/byte_io.h"
#include "platform/rc/styles.h"
#include "platform/rc/templates.h"

namespace ts::rc {

namespace {

// Reads the items of one level up to the one flagged MF_END.
bool ReadMenuLevel(ByteReader& r, std::vector<MenuItem>& items, int depth, std::string& error)
{
    // ParseMenu starts at depth 1, so kMaxMenuDepth levels are accepted. The limit bounds the
    // recursion, whose depth the input would otherwise decide.
    if (depth > kMaxMenuDepth) {
        error = "menu nested too deeply";
        return false;
    }
    for (;;) {
        MenuItem item;
        std::uint16_t flags = r.u16();
        // A popup stores no id: its text follows the flags directly, and item.id keeps its initial
        // value.
        if (!(flags & MF_POPUP)) item.id = r.u16();
        item.text = r.cstring();
        // One check covers all the reads of this item, before any of its values is used.
        if (!r.ok()) {
            error = "menu truncated";
            return false;
        }
        // MF_END only records position, so it is dropped here and WriteMenuLevel derives it again
        // from the item order.
        item.flags = static_cast<std::uint16_t>(flags & ~MF_END);
        // The popup's children follow its text and end with their own MF_END. The local flags
        // still hold the popup's own end bit, tested below once the children are read.
        if ((flags & MF_POPUP) && !ReadMenuLevel(r, item.items, depth + 1, error)) return false;
        items.push_back(std::move(item));
        if (flags & MF_END) return true;
    }
}

void WriteMenuLevel(ByteWriter& w, const std::vector<MenuItem>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        std::uint16_t flags = static_cast<std::uint16_t>(item.flags & ~MF_END);
        // Of three items only the third gets MF_END, whatever the stored flags say.
        if (i + 1 == items.size()) flags |= MF_END;
        w.u16(flags);
        if (!(flags & MF_POPUP)) w.u16(item.id);
        w.cstring(item.text);
        if (flags & MF_POPUP) WriteMenuLevel(w, item.items);
    }
}

} // namespace

bool ParseMenu(ByteSpan data, MenuTemplate& out, std::string& error)
{
    ByteReader r(data);
    std::uint16_t version = r.u16();
    std::uint16_t headerSize = r.u16();
    if (!r.ok()) {
        error = "menu header truncated";
        return false;
    }
    if (version != 0) {
        error = "unknown menu template version";
        return false;
    }
    // headerSize counts the extra bytes after the two words already read; WriteMenu writes 0.
    r.skip(headerSize);
    MenuTemplate m;
    // Data that ends after the header is a valid menu without items, which is also what WriteMenu
    // produces for an empty one.
    if (!r.atEnd() && !ReadMenuLevel(r, m.items, 1, error)) return false;
    if (!r.ok()) {
        error = "menu header truncated";
        return false;
    }
    if (!r.atEnd()) {
        error = "bytes after the last menu item";
        return false;
    }
    // Assigned only after all checks pass, so a failed parse leaves out untouched.
    out = std::move(m);
    return true;
}

Bytes WriteMenu(const MenuTemplate& m)
{
    ByteWriter w;
    w.u16(0);
    w.u16(0);
    WriteMenuLevel(w, m.items);
    return w.take();
}

bool ParseAccelerators(ByteSpan data, std::vector<Accelerator>& out, std::string& error)
{
    ByteReader r(data);
    std::vector<Accelerator> table;
    while (!r.atEnd()) {
        Accelerator a;
        std::uint8_t flags = r.u8();
        a.key = r.u16();
        a.command = r.u16();
        if (!r.ok()) {
            error = "accelerator table truncated";
            return false;
        }
        a.flags = static_cast<std::uint8_t>(flags & 0x7F);
        table.push_back(a);
        // Bit 0x80 marks the last entry. It must coincide with the end of the data: entries after
        // it, or padding, are an error.
        if (flags & 0x80) {
            if (!r.atEnd()) {
                error = "bytes after the last accelerator";
                return false;
            }
            out = std::move(table);
            return true;
        }
    }
    // Reached only when the data runs out without an end mark; the table is empty here only if
    // there was no data at all.
    error = table.empty() ? "empty accelerator table" : "accelerator table has no last entry";
    return false;
}

Bytes WriteAccelerators(const std::vector<Accelerator>& table)
{
    ByteWriter w;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::uint8_t flags = static_cast<std::uint8_t>(table[i].flags & 0x7F);
        // The end mark goes on the last entry alone. An empty table gives no bytes, which
        // ParseAccelerators reports as an error.
        if (i + 1 == table.size()) flags |= 0x80;
        w.u8(flags);
        w.u16(table[i].key);
        w.u16(table[i].command);
    }
    return w.take();
}

} // namespace ts::rc
