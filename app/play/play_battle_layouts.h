#pragma once

// PlayBattleLayouts: the stage battle's view and display laid out from the
// road's resource folder while the object lives. The client's own layouts
// of them are built in code and go ahead of the folder's files, so the
// road puts its own in their place, before the battle module builds its
// first views, and takes them away at its end (the battle views put
// theirs back when a runtime registers them).
//
// Threading: main thread.

#include <filesystem>

namespace tolvane {

class PlayBattleLayouts {
 public:
  // Throws std::runtime_error for a layout it cannot read.
  explicit PlayBattleLayouts(const std::filesystem::path& res);
  ~PlayBattleLayouts();
  PlayBattleLayouts(const PlayBattleLayouts&) = delete;
  PlayBattleLayouts& operator=(const PlayBattleLayouts&) = delete;
};

}  // namespace tolvane
