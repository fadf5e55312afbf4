/*
 * Ties a folder on disk to the life of one object, with file helpers that take paths relative to
 * it. Check ok() before using them: with an empty path_, operator/ would turn "a" into "/a",
 * outside any test folder.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tstest {

TempDir::TempDir(const std::string& stem)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::filesystem::path("/tmp") : base) / (stem + "-XXXXXX");
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) path_ = buffer.data();
}

TempDir::~TempDir()
{
    if (path_.empty()) return;
    // HasFailure asks about the running test, so the object should go before that test ends.
    if (keepOnFailure_ && ::testing::Test::HasFailure()) {
        std::fprintf(stderr, "kept the test's folder %s\n", path_.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool TempDir::MakeFolder(const std::string& rel) const
{
    std::error_code ec;
    std::filesystem::create_directories(*this / rel, ec);
    return !ec && std::filesystem::is_directory(*this / rel);
}

bool TempDir::Write(const std::string& rel, const std::string& bytes) const
{
    const std::filesystem::path parent = std::filesystem::path(rel).parent_path();
    // A bare file name has no parent and needs no folder made.
    if (!parent.empty() && !MakeFolder(parent.string())) return false;
    std::ofstream out(*this / rel, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string TempDir::Read(const std::string& rel) const
{
    std::ifstream in(*this / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> TempDir::Files(const std::string& rel) const
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (const auto& e : std::filesystem::directory_iterator(*this / rel, ec)) names.push_back(e.path().filename());
    // Directory order is unspecified; sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tstest
