#pragma once

// PerloadingPrefabs: the older pipeline's preloading task. Its first load
// loads each form of PERLOADING_UI under the object "UIPool" (found
// through the UI resource rows, UiResourceRowsPort), deactivated and named
// after the form, and is finished at once: loadingUIList, which the loads
// would shrink, never gets a name.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resources/loading_step.h"

namespace Platform::Engine {
class Transform;
}

class PerloadingPrefabs final : public LegacyLoading::ILoadingTask {
 public:
  using PerloadingCallback = std::function<void(const std::string& uiName)>;

  static inline const std::vector<std::string> PERLOADING_UI = {"UI_Hero"};

  // First call (progress 0): startLoad. Later: while names are listed,
  // one more per cent up to 80, not finished; else 100, finished, and the
  // list dropped.
  LoadingStep load() override;
  void startLoad();
  // Loads the form `uiName` under `uiPoor` and then calls `callback` with
  // the name; at once when the form has no row.
  void perloadingUI(const std::string& uiName, const PerloadingCallback& callback, Platform::Engine::Transform* uiPoor);
  // Takes `name` off the list; an emptied list is dropped.
  void callbackPerloadingUI(const std::string& name);

  // Null once dropped.
  const std::optional<std::vector<std::string>>& LoadingUIList() const noexcept { return loadingUIList; }

 private:
  LoadingStep step;
  std::optional<std::vector<std::string>> loadingUIList = std::vector<std::string>();
};
