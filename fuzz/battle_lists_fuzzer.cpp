// Feeds arbitrary bytes to the reader of the battle data script list
// ("GameEditor/data/luaFiles"). Its only refusal is FormatException; what
// it accepts must hold only names and paths a loader may use, each within
// the bytes given.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "battle_flow/data/battle_lua_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BattleLuaListEntry> entries;
  try {
    entries = ParseBattleLuaList(std::span<const uint8_t>(data, size));
  } catch (const CommonLang::FormatException&) {
    return 0;
  }
  size_t held = 4;
  for (const BattleLuaListEntry& e : entries) {
    CommonLang::CheckConfinedName(e.name);  // throws, and so aborts, for a name that leaves the root
    CommonLang::CheckConfinedName(e.path);
    held += e.name.size() + e.path.size() + 2;
  }
  if (held > size && !entries.empty()) std::abort();
  return 0;
}
