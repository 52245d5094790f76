#pragma once

// The bundled battle data, loaded once per benchmark binary with the types
// a battle needs registered. As in `tolvane battle` without --verbose,
// nobody reads the battle log, so its lines are not built.

#include <memory>
#include <string>
#include <string_view>

#include "app/cli/battle_run.h"
#include "base/lang/console.h"
#include "battle_rules/scenes/debug_log.h"
#include "tolvane_paths.h"

namespace tolvane::bench {

class DropSink : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

inline const BattleData& BundledBattleData() {
  static std::unique_ptr<BattleData> data = [] {
    CommonLang::Console::SetSink(std::make_shared<DropSink>());
    HalvoCommon::DebugLog::Enable = false;
    RegisterBattleTypes();
    return std::make_unique<BattleData>(BundledBattleFiles(std::string(TOLVANE_TESTDATA) + "/battle"));
  }();
  return *data;
}

}  // namespace tolvane::bench
