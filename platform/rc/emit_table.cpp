// The generated source: one byte array per entry and the table, hidden
// inside the module that links it.
#include "platform/rc/emit_table.h"

#include <cstdio>

namespace ts::rc {

namespace {

// A C++ string literal for code page 932 bytes (octal escapes cannot run
// into the characters after them).
std::string Literal(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

std::string NameOrNull(const std::string& s) { return s.empty() ? "nullptr" : Literal(s); }

} // namespace

void EmitTable(std::ostream& out, const std::vector<CompiledResource>& resources, const std::string& origin)
{
    out << "// Resource table compiled by tsrc from " << origin << "; do not edit.\n"
        << "#include \"platform/kernel/resource.h\"\n\n"
        << "namespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Bytes& d = resources[i].data;
        out << "const BYTE kData" << i << "[" << (d.empty() ? 1 : d.size()) << "] = {";
        for (std::size_t k = 0; k < d.size(); ++k) {
            if (k % 20 == 0) out << "\n   ";
            out << ' ' << static_cast<unsigned>(d[k]) << ',';
        }
        out << "\n};\n";
    }
    if (!resources.empty()) {
        out << "\nconst ts::ResourceEntry kEntries[] = {\n";
        for (std::size_t i = 0; i < resources.size(); ++i) {
            const CompiledResource& r = resources[i];
            out << "    {" << r.typeId << ", " << NameOrNull(r.typeName) << ", " << r.id << ", " << NameOrNull(r.name) << ", kData" << i
                << ", " << r.data.size() << "},  // " << r.pos.file.substr(r.pos.file.find_last_of('/') + 1) << ":" << r.pos.line
                << "\n";
        }
        out << "};\n";
    }
    out << "\n} // namespace\n\n"
        << "// Hidden inside the module, as resource.h declares it.\n"
        << "extern \"C\" const ts::ResourceTable tsModuleResources = {"
        << (resources.empty() ? "nullptr, 0" : "kEntries, " + std::to_string(resources.size())) << "};\n";
}

} // namespace ts::rc
