// What a folder holds, to compare the file system before and after a run
// byte for byte. Shared by the tests of the file writers and the level tool.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kolvane::testing {

// For each entry under the folder (by its relative path): its type and
// permissions, a device's number, a link's target and a readable regular
// file's bytes.
using FolderState = std::map<std::string, std::string>;

FolderState Snapshot(const std::filesystem::path& folder);

// The state Snapshot gives a regular file with these permissions and bytes.
std::string RegularEntry(unsigned permissions, const std::string& bytes);

}  // namespace kolvane::testing
