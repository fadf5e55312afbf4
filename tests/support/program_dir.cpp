/*
 * Fills one folder with links to, or copies of, the entries of another, stopping at the first that
 * cannot be placed.
 */
#include "tests/support/program_dir.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tstest {

bool MirrorProgramDir(const std::string& from, const std::string& to, const std::vector<std::string>& copies,
    const std::vector<std::string>& leaveOut)
{
    namespace fs = std::filesystem;
    auto named = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::error_code ec;
    // A folder that exists already is no error.
    fs::create_directories(to, ec);
    // If the source cannot be opened, the loop is skipped and ec makes the result false.
    for (const auto& e : fs::directory_iterator(from, ec)) {
        const std::string name = e.path().filename().string();
        if (named(leaveOut, name)) continue;
        if (named(copies, name))
            fs::copy_file(e.path(), fs::path(to) / name, ec);
        else
            fs::create_symlink(e.path(), fs::path(to) / name, ec);
        if (ec) return false;
    }
    return !ec;
}

} // namespace tstest
