// MENU and ACCELERATORS statements.
//   name MENU BEGIN
//       POPUP "text" [, flags] BEGIN ... END
//       MENUITEM "text", id [, flags]
//       MENUITEM SEPARATOR
//   END
//   name ACCELERATORS BEGIN
//       event, id [, VIRTKEY] [, SHIFT] [, CONTROL] [, ALT] [, NOINVERT]
//   END
// An event is a character ("a", "^C" for Ctrl+C) or a key code (VK_F1, 0x2E).
#include <cctype>

#include "platform/rc/script_parser.h"
#include "platform/rc/styles.h"

namespace ts::rc {

namespace {

// Turns the bodies of menu and accelerator statements into packed resource bytes. statement() has
// already consumed the name and the keyword, so menu() and accelerators() start at the optional
// memory flags and read on through the closing END. Both draw tokens from the shared stream ts_,
// collect plain structs, and hand the finished result to a writer. Popups are handled by
// menuItems() calling itself, with menuFlags() reading the words that follow an item. An error
// throws, so a half-read table does not reach a writer.
struct FlagWord {
    const char* word;
    std::uint16_t flag;
};
// These values are distinct single bits, so they combine by OR: CHECKED with GRAYED gives 0x0008 |
// 0x0001 = 0x0009.
constexpr FlagWord kMenuFlags[] = {
    {"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},         {"CHECKED", MF_CHECKED},
    {"MENUBREAK", MF_MENUBREAK}, {"MENUBARBREAK", MF_MENUBARBREAK}, {"HELP", MF_HELP},
};

struct AccelWord {
    const char* word;
    std::uint8_t flag;
};
// ASCII carries no bit, so a lookup must report a match by pointer; testing the flag value for
// zero would reject the word.
constexpr AccelWord kAccelFlags[] = {
    {"VIRTKEY", FVIRTKEY}, {"ASCII", 0}, {"SHIFT", FSHIFT}, {"CONTROL", FCONTROL}, {"ALT", FALT}, {"NOINVERT", FNOINVERT},
};

} // namespace

Bytes ScriptParser::menu()
{
    skipMemoryFlags();
    MenuTemplate m;
    menuItems(m.items, 1);
    return WriteMenu(m);
}

// The comma before a flag is optional, so flags may be separated by commas or just spaces. The
// loop stops at the first token that is not a flag and leaves it for the caller; no flags at all
// gives 0.
std::uint16_t ScriptParser::menuFlags()
{
    std::uint16_t flags = 0;
    for (;;) {
        bool comma = acceptPunct(',');
        const FlagWord* found = nullptr;
        for (const FlagWord& f : kMenuFlags) {
            if (ts_.peek().isWord(f.word)) found = &f;
        }
        if (!found) {
            // The comma is already consumed here, so it cannot be handed back: once written, a
            // flag must follow it.
            if (comma) unexpected("a menu flag");
            return flags;
        }
        ts_.next();
        flags |= found->flag;
    }
}

// Reads one level, from BEGIN through its END, appending to items in script order. The caller
// passes the level's own depth, with 1 for the top.
void ScriptParser::menuItems(std::vector<MenuItem>& items, int depth)
{
    // Checked before the block is read, which bounds the recursion: level 16 is accepted and level
    // 17 throws.
    if (depth > kMaxMenuDepth) fail(ts_.pos(), "menu nested too deeply");
    beginBlock();
    while (!endBlock()) {
        Token keyword = ts_.next();
        MenuItem item;
        if (keyword.isWord("MENUITEM")) {
            if (acceptWord("SEPARATOR")) {
                // A separator keeps id 0 and an empty text.
                item.flags = MF_SEPARATOR;
            } else {
                item.text = textToken();
                expectPunct(',');
                item.id = word("command id");
                item.flags = menuFlags();
            }
        } else if (keyword.isWord("POPUP")) {
            item.text = textToken();
            // Flags stand between the text and BEGIN, so they are read before the nested level.
            // MF_POPUP marks an item that is stored without an id and followed by its children.
            item.flags = static_cast<std::uint16_t>(menuFlags() | MF_POPUP);
            menuItems(item.items, depth + 1);
            // The end of a level is marked on its last item, so an empty level would have nothing
            // to carry the mark.
            if (item.items.empty()) fail(keyword.pos, "a POPUP needs at least one item");
        } else {
            fail(keyword.pos, "unknown menu keyword \"" + keyword.text + "\"");
        }
        items.push_back(std::move(item));
    }
}

Bytes ScriptParser::accelerators()
{
    skipMemoryFlags();
    std::vector<Accelerator> table;
    beginBlock();
    while (!endBlock()) {
        Accelerator a;
        // Kept from the start of the entry, because some errors only show after the flags have
        // been read.
        SourcePos at = ts_.pos();
        bool fromText = ts_.peek().is(TokenKind::String);
        std::string event;
        if (fromText) {
            event = textToken();
            // "^c" becomes 'C' (0x43), and subtracting '@' (0x40) leaves 3. The accepted range '@'
            // to '_' maps to 0-31. A lone "^" has size 1, skips this step and stays a caret.
            if (event.size() == 2 && event[0] == '^') {
                char c = static_cast<char>(std::toupper(static_cast<unsigned char>(event[1])));
                if (c < '@' || c > '_') fail(at, "\"^\" needs a letter");
                event = std::string(1, static_cast<char>(c - '@'));
            }
            if (event.size() != 1) fail(at, "an accelerator text is one character");
            // The cast stops sign extension: byte 0xB1 must give key 0x00B1, not 0xFFB1. A
            // double-byte character has two bytes and was refused above.
            a.key = static_cast<unsigned char>(event[0]);
        } else {
            a.key = word("key");
        }
        expectPunct(',');
        a.command = word("command id");
        while (acceptPunct(',')) {
            const AccelWord* found = nullptr;
            for (const AccelWord& f : kAccelFlags) {
                if (ts_.peek().isWord(f.word)) found = &f;
            }
            if (!found) unexpected("an accelerator flag");
            ts_.next();
            a.flags |= found->flag;
        }
        // A key given as a character names its key: "a" with VIRTKEY is 'A'.
        if ((a.flags & FVIRTKEY) && fromText) a.key = static_cast<std::uint16_t>(std::toupper(a.key));
        // Tested after the loop because VIRTKEY may come after SHIFT. "a", 100, SHIFT, VIRTKEY
        // ends with key 0x41 and flags 0x05; without VIRTKEY it throws. ALT alone is accepted.
        if (!(a.flags & FVIRTKEY) && (a.flags & (FSHIFT | FCONTROL)))
            fail(at, "SHIFT and CONTROL need VIRTKEY");
        table.push_back(a);
    }
    // The last entry carries the end mark, so an empty table could not be terminated.
    if (table.empty()) fail(ts_.pos(), "an accelerator table needs at least one entry");
    return WriteAccelerators(table);
}

} // namespace ts::rc
