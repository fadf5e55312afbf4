// DIALOG statements:
//   name DIALOG x, y, cx, cy
//   STYLE ... CAPTION "..." FONT size, "face" MENU name CLASS "name"
//   BEGIN controls END
#include "platform/kernel/resource.h"
#include "platform/rc/script_parser.h"
#include "platform/rc/styles.h"

namespace ts::rc {

namespace {

// The shorthand control statements: class, default style, and whether a
// text comes first.
struct Shorthand {
    // Compared through Token::isWord, so scripts may write it in any case.
    const char* word;
    ControlClass cls;
    // Added to kControlBase; a style written at the end of the statement is then applied on top of
    // both.
    std::uint32_t style;
    // When false, the statement starts with the id and the control's text keeps its initial value.
    bool hasText;
};

constexpr Shorthand kShorthands[] = {
    {"PUSHBUTTON", ControlClass::Button, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", ControlClass::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", ControlClass::Button, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", ControlClass::Button, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", ControlClass::Button, BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", ControlClass::Button, BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", ControlClass::Button, BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", ControlClass::Button, BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", ControlClass::Button, BS_GROUPBOX, true},
    {"LTEXT", ControlClass::Static, SS_LEFT | WS_GROUP, true},
    {"RTEXT", ControlClass::Static, SS_RIGHT | WS_GROUP, true},
    {"CTEXT", ControlClass::Static, SS_CENTER | WS_GROUP, true},
    {"ICON", ControlClass::Static, SS_ICON, true},
    {"EDITTEXT", ControlClass::Edit, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", ControlClass::ListBox, LBS_NOTIFY | WS_BORDER | WS_VSCROLL, false},
    {"COMBOBOX", ControlClass::ComboBox, CBS_SIMPLE | WS_TABSTOP, false},
    {"SCROLLBAR", ControlClass::ScrollBar, SBS_HORZ, false},
};

// Starting style of every control, for the shorthands as well as for CONTROL.
constexpr std::uint32_t kControlBase = WS_CHILD | WS_VISIBLE;

bool IsAscii(const std::string& s)
{
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // the comparison. NUL and the empty string are refused too.
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') return false;
    }
    return !s.empty();
}

} // namespace

Bytes ScriptParser::dialog()
{
    DialogTemplate d;
    skipMemoryFlags();
    d.x = coordinate();
    expectPunct(',');
    d.y = coordinate();
    expectPunct(',');
    d.cx = coordinate();
    expectPunct(',');
    d.cy = coordinate();

    // Only collected in the loop and turned into d.style afterwards, because the result also
    // depends on CAPTION and FONT, which may come before or after STYLE.
    StyleBits style;
    bool hasCaption = false;
    // The clauses may come in any order, and a repeated one replaces the earlier value. The first
    // token that is no clause ends the loop and is left for beginBlock().
    for (;;) {
        if (acceptWord("STYLE")) {
            style = styles();
        } else if (acceptWord("CAPTION")) {
            d.caption = textToken();
            hasCaption = true;
        } else if (acceptWord("FONT")) {
            d.pointSize = word("point size");
            expectPunct(',');
            d.faceName = textToken();
            // An empty face name later means that no FONT was given, so it can't be allowed as a
            // value.
            if (d.faceName.empty()) fail(ts_.pos(), "empty font name");
        } else if (acceptWord("MENU")) {
            const Token& t = ts_.peek();
            // A bare identifier is taken as the name itself; a string or a number goes through
            // textOrId(). CLASS below works the same way.
            if (t.is(TokenKind::Ident))
                d.menu = NameOrId::Name(ts_.next().text);
            else
                d.menu = textOrId();
        } else if (acceptWord("CLASS")) {
            const Token& t = ts_.peek();
            if (t.is(TokenKind::Ident))
                d.className = NameOrId::Name(ts_.next().text);
            else
                d.className = textOrId();
        } else {
            break;
        }
    }
    // Without STYLE a dialog is a bordered popup with a system menu; a
    // caption adds the caption bar and a font the font field.
    d.style = style.given ? style.apply(0) : (WS_POPUP | WS_BORDER | WS_SYSMENU);
    // Tests the flag rather than the text, so CAPTION "" still gives the dialog a caption bar.
    if (hasCaption) d.style |= WS_CAPTION;
    if (!d.faceName.empty()) d.style |= DS_SETFONT;

    beginBlock();
    while (!endBlock()) {
        // Kept as a copy because control() reads on through the stream and still needs the keyword
        // for its comparisons and error positions.
        Token keyword = ts_.next();
        d.controls.push_back(control(keyword));
        // At most 65535 controls are accepted; the next one is reported at its own keyword.
        if (d.controls.size() > 0xFFFF) fail(keyword.pos, "too many controls");
    }
    return WriteDialog(d);
}

DialogControl ScriptParser::control(const Token& keyword)
{
    DialogControl c;
    // CONTROL names its class and gives its style before the coordinates. The shorthands take
    // class and default style from the table and may add a style at the end.
    if (keyword.isWord("CONTROL")) {
        // CONTROL text, id, class, style, x, y, cx, cy
        c.text = textOrId();
        expectPunct(',');
        c.id = word("control id");
        expectPunct(',');
        const Token& cls = ts_.peek();
        std::string className;
        if (cls.is(TokenKind::Ident))
            className = ts_.next().text;
        else if (cls.is(TokenKind::String))
            className = textToken();
        else
            unexpected("a class name");
        if (!IsAscii(className)) fail(keyword.pos, "a class name is written in ASCII letters");
        // A predefined class is stored as its code; any other name leaves the code at None and is
        // kept as text.
        c.classCode = ControlClassFromName(className);
        if (c.classCode == ControlClass::None) c.className = className;
        expectPunct(',');
        c.style = styles().apply(kControlBase);
        expectPunct(',');
    } else {
        const Shorthand* shorthand = nullptr;
        for (const Shorthand& s : kShorthands) {
            if (keyword.isWord(s.word)) shorthand = &s;
        }
        // The lines below dereference shorthand, so they rely on fail() not returning.
        if (!shorthand) fail(keyword.pos, "unknown control keyword \"" + keyword.text + "\"");
        c.classCode = shorthand->cls;
        if (shorthand->hasText) {
            c.text = textOrId();
            expectPunct(',');
        }
        c.id = word("control id");
        expectPunct(',');
        c.style = kControlBase | shorthand->style;
    }
    c.x = coordinate();
    expectPunct(',');
    c.y = coordinate();
    // An icon control's size comes from its icon: cx and cy may be left out.
    const bool sizeOptional = keyword.isWord("ICON");
    // For ICON a comma after y announces the size, so `ICON "a", 5, 10, 20` is complete and leaves
    // cx and cy at their initial values. An ICON with a style must therefore write both sizes
    // first.
    if (!sizeOptional || ts_.peek().isPunct(',')) {
        expectPunct(',');
        c.cx = coordinate();
        expectPunct(',');
        c.cy = coordinate();
    }
    // CONTROL has read its style already. For a shorthand, the style written here is applied to
    // the defaults instead of replacing them.
    if (!keyword.isWord("CONTROL") && acceptPunct(',')) c.style = styles().apply(c.style);
    return c;
}

} // namespace ts::rc
