// Dialog templates: the layout is described in templates.h.
#include <cctype>

#include "platform/rc/byte_io.h"
#include "platform/rc/styles.h"
#include "platform/rc/templates.h"

namespace ts::rc {

namespace {

// Converts dialog templates between bytes and DialogTemplate, and maps the predefined control
// classes between code and name. ParseDialog reads a header and then a counted run of controls,
// and WriteDialog must emit the same fields in the same order. Both depend on two choices in the
// data: DS_SETFONT decides whether font fields are present, and a control's class is either a
// one-byte code or a string.
struct ClassName {
    ControlClass code;
    const char* name;
};
constexpr ClassName kClasses[] = {
    {ControlClass::Button, "BUTTON"},       {ControlClass::Edit, "EDIT"},
    {ControlClass::Static, "STATIC"},       {ControlClass::ListBox, "LISTBOX"},
    {ControlClass::ScrollBar, "SCROLLBAR"}, {ControlClass::ComboBox, "COMBOBOX"},
};

bool EqualAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool Fail(std::string& error, const char* what)
{
    error = what;
    return false;
}

} // namespace

// Matching ignores case. None means the name is not predefined, and WriteDialog then stores the
// class as text.
ControlClass ControlClassFromName(std::string_view name)
{
    for (const ClassName& c : kClasses) {
        if (EqualAsciiNoCase(name, c.name)) return c.code;
    }
    return ControlClass::None;
}

const char* ControlClassName(ControlClass code)
{
    for (const ClassName& c : kClasses) {
        if (c.code == code) return c.name;
    }
    return "";
}

bool ParseDialog(ByteSpan data, DialogTemplate& out, std::string& error)
{
    ByteReader r(data);
    DialogTemplate d;
    d.style = r.u32();
    // The count sits between the style and the position, so it must be read here although it is
    // used only later.
    std::uint16_t count = r.u16();
    d.x = r.i16();
    d.y = r.i16();
    d.cx = r.i16();
    d.cy = r.i16();
    d.menu = r.nameOrId();
    d.className = r.nameOrId();
    d.caption = r.cstring();
    // The font fields exist only with this style bit. Reading them without it would take the first
    // control's bytes.
    if (d.style & DS_SETFONT) {
        d.pointSize = r.u16();
        d.faceName = r.cstring();
    }
    if (!r.ok()) return Fail(error, "dialog header truncated");
    // Each control takes at least 16 bytes: refuse a count the blob cannot hold
    // before reserving room for it.
    if (count > r.remaining() / 16) return Fail(error, "dialog control count exceeds the data");
    // The smallest control has 8 bytes of geometry, 2 of id, 4 of style and one each for an empty
    // class and text. With 40 bytes left, a count of 3 is refused.
    d.controls.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        DialogControl c;
        c.x = r.i16();
        c.y = r.i16();
        c.cx = r.i16();
        c.cy = r.i16();
        c.id = r.u16();
        c.style = r.u32();
        // Needed before looking at the class byte through here(). It also fails if a field above
        // was cut short.
        if (!r.has(1)) return Fail(error, "dialog control truncated");
        std::uint8_t first = *r.here();
        // Bytes 0x80 to 0x85 are class codes, and lower ones begin a class name. The byte is only
        // peeked at, so either branch still consumes it.
        if (first >= 0x80) {
            if (first > 0x85) return Fail(error, "unknown predefined control class");
            c.classCode = static_cast<ControlClass>(r.u8());
        } else {
            c.classCode = ControlClass::None;
            c.className = r.cstring();
        }
        c.text = r.nameOrId();
        if (!r.ok()) return Fail(error, "dialog control truncated");
        d.controls.push_back(std::move(c));
    }
    if (!r.atEnd()) return Fail(error, "bytes after the last dialog control");
    out = std::move(d);
    return true;
}

Bytes WriteDialog(const DialogTemplate& d)
{
    ByteWriter w;
    w.u32(d.style);
    w.u16(static_cast<std::uint16_t>(d.controls.size()));
    w.i16(d.x);
    w.i16(d.y);
    w.i16(d.cx);
    w.i16(d.cy);
    w.nameOrId(d.menu);
    w.nameOrId(d.className);
    w.cstring(d.caption);
    if (d.style & DS_SETFONT) {
        w.u16(d.pointSize);
        w.cstring(d.faceName);
    }
    for (const DialogControl& c : d.controls) {
        w.i16(c.x);
        w.i16(c.y);
        w.i16(c.cx);
        w.i16(c.cy);
        w.u16(c.id);
        w.u32(c.style);
        // className is written only when the code is None; otherwise it is ignored.
        if (c.classCode != ControlClass::None)
            w.u8(static_cast<std::uint8_t>(c.classCode));
        else
            w.cstring(c.className);
        w.nameOrId(c.text);
    }
    return w.take();
}

} // namespace ts::rc
