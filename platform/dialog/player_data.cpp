/*
 * Takes the first of two environment variables that holds an absolute path and appends the game's
 * folder, without looking at the disk.
 */
#include "platform/dialog/player_data.h"

namespace kolvane {

namespace {

// The pointer leads into env and is good only while that entry lives.
const std::string* Absolute(const std::map<std::string, std::string>& env, const char* name) {
  const auto found = env.find(name);
  return found != env.end() && !found->second.empty() && found->second.front() == '/'
             ? &found->second
             : nullptr;
}

}  // namespace

std::string PlayerDataFolder(const std::map<std::string, std::string>& env) {
  if (const std::string* data = Absolute(env, "XDG_DATA_HOME")) return *data + "/kolvane";
  if (const std::string* home = Absolute(env, "HOME")) return *home + "/.local/share/kolvane";
  return {};
}

}  // namespace kolvane
