// Where a launcher finds its modules and the user's own folder (C:).
#pragma once

#include <string>

namespace ts::launcher {

// The host folder of the running launcher (its modules lie beside it).
std::string ExecutableDirectory();
// $XDG_DATA_HOME/tessera/c, else ~/.local/share/tessera/c.
std::string DefaultUserRoot();
// Makes the user root and its WINDOWS folder where missing. The user's
// settings, pictures and printed pages live there, so the folders made here
// are the owner's only (0700), as per-user data folders are. False when the
// folder cannot be made or belongs to another user.
bool PrepareUserRoot(const std::string& root);

} // namespace ts::launcher
