#pragma once

// A suite over the bundled battle data: loaded once for the suite with the
// console quiet, and the engine's own factory put back afterwards.

#include <filesystem>
#include <memory>

#include "app/cli/battle_run.h"
#include "app/tests/support/game_factory.h"
#include "app/tests/support/quiet_sink.h"
#include "base/lang/console.h"
#include "tolvane_paths.h"

namespace tolvane::testing {

inline const std::filesystem::path kBundledBattle = std::filesystem::path(TOLVANE_TESTDATA) / "battle";

template <class Base>
class BundledBattleSuite : public Base {
 protected:
  static void SetUpTestSuite() {
    CommonLang::Console::SetSink(std::make_shared<QuietSink>());
    RegisterBattleTypes();
    data = std::make_unique<BattleData>(BundledBattleFiles(kBundledBattle));
  }
  static void TearDownTestSuite() {
    data.reset();
    RestoreEngineFactory();
    CommonLang::Console::SetSink(nullptr);
  }

  static inline std::unique_ptr<BattleData> data;
};

}  // namespace tolvane::testing
