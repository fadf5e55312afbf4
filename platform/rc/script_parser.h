// The resource-script compiler: reads a script (and what it includes) and
// produces the entries of the module's resource table. Errors are thrown as
// CompileError naming the file and line; the compiler stops at the first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rc/compile_error.h"
#include "platform/rc/lexer.h"
#include "platform/rc/templates.h"

namespace ts::rc {

struct CompiledResource {
    std::uint16_t typeId = 0;  // 0 when the type is named
    std::string typeName;
    std::uint16_t id = 0;  // 0 when only named
    std::string name;      // code page 932; empty when only numbered
    Bytes data;
    SourcePos pos;
};

std::vector<CompiledResource> CompileScript(const std::string& path);

// Resource ids and names as written: a number, a name, or both.
struct ResourceName {
    std::uint16_t id = 0;
    std::string name;
};

// Style words written as "A | B | NOT C": bits to set and bits to clear.
struct StyleBits {
    std::uint32_t set = 0;
    std::uint32_t clear = 0;
    bool given = false;
    std::uint32_t apply(std::uint32_t base) const { return (base | set) & ~clear; }
};

class ScriptParser {
public:
    explicit ScriptParser(const std::string& path) : ts_(path) {}
    std::vector<CompiledResource> run();

private:
    // Statements (script_parser.cpp, parse_dialog.cpp, parse_menu.cpp,
    // parse_image.cpp).
    void statement();
    Bytes dialog();
    DialogControl control(const Token& keyword);
    Bytes menu();
    void menuItems(std::vector<MenuItem>& items, int depth);
    std::uint16_t menuFlags();
    Bytes accelerators();
    void stringTable();
    Bytes bitmap();
    Bytes cursor(bool icon);
    using Legend = std::vector<std::pair<char, std::uint32_t>>;
    void gridBody(Legend& legend, std::vector<std::string>& rows, bool forCursor, const std::function<void()>& onHotspot);
    Bytes data();

    // Shared pieces.
    [[noreturn]] void fail(const SourcePos& pos, const std::string& message) const;
    [[noreturn]] void unexpected(const std::string& wanted);
    void expectPunct(char c);
    bool acceptPunct(char c);
    bool acceptWord(const char* word);
    void beginBlock();
    bool endBlock();  // consumes END or } when it is next
    void skipMemoryFlags();
    std::int64_t expression();
    std::int64_t primary();
    StyleBits styles();
    std::int16_t coordinate();
    std::uint16_t word(const char* what);
    std::uint32_t color();
    std::string text(const Token& t);  // a string token converted to code page 932
    std::string textToken();
    NameOrId textOrId();
    std::string hostPath(const Token& t);  // a file name relative to the script
    Bytes readFile(const Token& nameToken, std::size_t limit);
    void add(CompiledResource r);

    TokenStream ts_;
    std::vector<CompiledResource> out_;
};

} // namespace ts::rc
