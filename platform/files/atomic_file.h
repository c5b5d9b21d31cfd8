// Writing a file whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// Writes bytes to path through a temporary file in the same folder, synced and
// renamed over path. False with the reason when it failed; path is then as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace kolvane
