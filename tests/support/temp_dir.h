// A folder of its own for a test, made empty under the host's temporary
// folder and removed with everything in it when the object goes (or kept,
// for a look at what a failed test left, after KeepOnFailure()).
#pragma once

#include <string>
#include <vector>

namespace tstest {

class TempDir {
public:
    // "/tmp/STEM-XXXXXX", owner-only; path() is empty when it could not be made.
    explicit TempDir(const std::string& stem = "tstest");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The host path of `rel` inside the folder.
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
    // Makes the folder `rel` (and those above it) inside this one.
    bool MakeFolder(const std::string& rel) const;
    // Writes `bytes` to the file `rel` (its folders made as needed),
    // replacing it; false when it cannot.
    bool Write(const std::string& rel, const std::string& bytes) const;
    // The whole of the file `rel`; empty when it cannot be read.
    std::string Read(const std::string& rel) const;
    // The names in the folder `rel`, sorted.
    std::vector<std::string> Files(const std::string& rel = "") const;
    // From now on the folder stays when the running test has failed by the
    // time this object goes; its path is printed then.
    void KeepOnFailure() { keepOnFailure_ = true; }

private:
    std::string path_;
    bool keepOnFailure_ = false;
};

} // namespace tstest
