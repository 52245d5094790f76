// Feeds arbitrary bytes to each reader of outside battle lists: the battle
// data script list ("GameEditor/data/luaFiles"), a kind folder's "list"
// text and a verification task file. Each refuses
// only with its own exception; what it accepts must hold only names and
// paths a loader may use, each within the bytes given.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/battle/formation_file.h"
#include "app/battle/verify_task_file.h"
#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "battle_flow/data/battle_lua_list.h"
#include "battle_flow/data/battle_res_load.h"

namespace {

void LuaList(std::span<const uint8_t> bytes) {
  std::vector<BattleLuaListEntry> entries;
  try {
    entries = ParseBattleLuaList(bytes);
  } catch (const CommonLang::FormatException&) {
    return;
  }
  size_t held = 4;
  for (const BattleLuaListEntry& e : entries) {
    CommonLang::CheckConfinedName(e.name);  // throws, and so aborts, for a name that leaves the root
    CommonLang::CheckConfinedName(e.path);
    held += e.name.size() + e.path.size() + 2;
  }
  if (held > bytes.size() && !entries.empty()) std::abort();
}

void KindList(std::string_view text) {
  const CommonLang::Str root("GameEditor/data");
  const CommonLang::Str subdir("/units");
  const std::string prefix = "GameEditor/data/units/";
  for (const CommonLang::Str& path : BattleResLoad::ListPaths(text, root, subdir, nullptr)) {
    const std::string_view p = path.view();
    if (p.substr(0, prefix.size()) != prefix) std::abort();
    CommonLang::CheckConfinedName(p.substr(prefix.size()));
  }
}

void TaskFile(std::string_view text) {
  try {
    const tolvane::VerifyTask task = tolvane::ParseVerifyTask(text, "task", nullptr);
    if (task.home == nullptr || task.scene == nullptr || task.visits.size() > tolvane::kMaxVerifyTaskVisits)
      std::abort();
  } catch (const tolvane::FormationFileError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LuaList(bytes);
  KindList(text);
  TaskFile(text);
  return 0;
}
