// Global atoms: one reference-counted table shared by every task.
#include "platform/kernel/atom.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/text.h"

namespace {

// Divides the two kinds of atom: smaller values are integer atoms, which need no table entry, and
// the table's handles start here.
constexpr ATOM kFirstStringAtom = 0xC000;
constexpr std::size_t kMaxName = 255;

struct Atom {
    std::string name;
    int references = 0;
};

struct AtomTable {
    std::mutex lock;
    ts::kernel::HandleTable<Atom> atoms{kFirstStringAtom};

    // The caller must hold lock. forEach visits every entry, so the test on found is what keeps
    // the first match.
    ATOM find(const std::string& name)
    {
        ATOM found = 0;
        atoms.forEach([&](std::uint16_t h, const Atom& a) {
            if (!found && ts::text::EqualNoCase(a.name, name)) found = h;
        });
        return found;
    }
};

AtomTable& table()
{
    static AtomTable t;
    return t;
}

// "#123" names the integer atom 123 (1..0xBFFF); 0 when the name is not one.
ATOM integerAtom(LPCSTR name)
{
    if (IS_INTRESOURCE(name)) return RESOURCE_ID(name);
    if (name[0] != '#') return 0;
    char* end = nullptr;
    long v = std::strtol(name + 1, &end, 10);
    // Rejects "#" without digits, trailing text as in "#12a", and values out of range. Such a name
    // is then handled as an ordinary string, so "#0" can become a string atom.
    if (end == name + 1 || *end || v <= 0 || v >= kFirstStringAtom) return 0;
    return static_cast<ATOM>(v);
}

} // namespace

ATOM GlobalAddAtom(LPCSTR name)
{
    if (!name) return 0;
    if (ATOM a = integerAtom(name)) return a;
    std::string n(name);
    if (n.empty() || n.size() > kMaxName) return 0;
    AtomTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    // Adding "Foo" and then "FOO" yields the same atom with two references, and the first spelling
    // is the one kept.
    ATOM a = t.find(n);
    if (!a) {
        auto atom = std::make_unique<Atom>();
        atom->name = n;
        a = t.atoms.add(std::move(atom));
        if (!a) return 0;
    }
    ++t.atoms.get(a)->references;
    return a;
}

ATOM GlobalFindAtom(LPCSTR name)
{
    if (!name) return 0;
    if (ATOM a = integerAtom(name)) return a;
    AtomTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.find(name);
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    if (atom < kFirstStringAtom) return atom ? 0 : atom;
    AtomTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    Atom* a = t.atoms.get(atom);
    if (!a) return atom;
    // Two adds need two deletes before the name disappears from the table.
    if (--a->references <= 0) t.atoms.remove(atom);
    return 0;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    std::string name;
    if (atom == 0) {
        buffer[0] = 0;
        return 0;
    }
    if (atom < kFirstStringAtom) {
        name = "#" + std::to_string(atom);
    } else {
        AtomTable& t = table();
        std::lock_guard<std::mutex> guard(t.lock);
        Atom* a = t.atoms.get(atom);
        if (!a) {
            buffer[0] = 0;
            return 0;
        }
        // Copied while the lock is held, because another task could delete the atom as soon as it
        // is released.
        name = a->name;
    }
    // One byte is reserved for the NUL. The cut does not split a double-byte character, so the
    // returned length can be less than size - 1 even for a longer name.
    std::string_view cut = ts::text::CutDbcsSafe(name, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = 0;
    return static_cast<UINT>(cut.size());
}
