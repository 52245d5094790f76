// Reads arbitrary bytes as a scene description and as an object template,
// and builds what parses into a runtime with two registered test types,
// then sends each built root a click. A malformed document must end in one
// SceneDescriptionException with a place and a text, never a crash or
// another error; a failed build must leave nothing behind.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Runtime;
using Platform::Engine::SceneDescriptionException;
using Platform::Engine::SceneObject;

// Reads its params strictly, as a real component would, and hears clicks.
class FuzzSceneProbe : public Platform::Engine::Behaviour,
                       public Platform::Engine::IDescribedComponent,
                       public Platform::Engine::IPointerHandler {
 public:
  void ApplyParams(const nlohmann::json& params) override {
    if (params.contains("label")) mLabel = params.at("label").get<std::string>();
    if (params.contains("count")) {
      const nlohmann::json& count = params.at("count");
      if (!count.is_number_integer()) throw CommonLang::ArgumentException("count must be a whole number");
      const int64_t value = count.get<int64_t>();
      if (value < -1000 || value > 1000) throw CommonLang::ArgumentException("count out of range");
      mCount = static_cast<int32_t>(value);
    }
    if (params.value("refuse", false)) throw CommonLang::ArgumentException("refused");
  }
  void OnPointerClick(const Platform::Engine::PointerEvent& /*event*/) override {
    if (mCount < 0) throw CommonLang::InvalidOperationException("negative count");
    ++mClicks;
  }

 private:
  std::string mLabel;
  int32_t mCount = 0;
  int32_t mClicks = 0;
};

class FuzzSceneMarker : public Platform::Engine::Component {};

Runtime& FuzzSceneRuntime() {
  // One runtime for the whole run, as only one may exist; kept to the end.
  static Runtime* runtime = [] {
    auto* made = new Runtime();
    made->Registry().Register<FuzzSceneProbe, Platform::Engine::Behaviour>("FuzzSceneProbe",
                                                                           "Fuzz.Scene.Probe");
    made->Registry().Register<FuzzSceneMarker, Platform::Engine::Component>("FuzzSceneMarker",
                                                                            "Fuzz.Scene.Marker");
    return made;
  }();
  return *runtime;
}

void CheckSceneError(const SceneDescriptionException& e) {
  const std::string where = e.Where().empty() ? "document" : e.Where();
  if (e.What().empty()) tolvane_fuzz::Fail("scene description", "an error without a text");
  if (e.Message() != where + ": " + e.What())
    tolvane_fuzz::Fail("scene description", "an error whose text does not name its place: " + e.Message());
}

void ClearFuzzScene(Runtime& runtime) {
  for (const Handle<SceneObject>& root : runtime.RootObjects()) runtime.DestroyImmediate(root.Get());
  runtime.Step(1.0f / 32);  // lets the destroyed objects go
}

// Runs `build`; a description error is checked and must leave no root.
template <class F>
void BuildFuzzScene(Runtime& runtime, F&& build) {
  try {
    const std::vector<Handle<SceneObject>> roots = build();
    if (runtime.RootObjects().size() != roots.size())
      tolvane_fuzz::Fail("scene description", "roots other than the ones built");
    for (const Handle<SceneObject>& root : roots) {
      if (!root) continue;  // a root may be destroyed by another's callbacks
      (void)Platform::Engine::SendPointerEvent(
          *root, {Platform::Engine::PointerEventKind::Click, {1, 2}, 0});
    }
  } catch (const SceneDescriptionException& e) {
    CheckSceneError(e);
    if (!runtime.RootObjects().empty()) tolvane_fuzz::Fail("scene description", "a failed build left objects");
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("scene description", &e);
  }
  ClearFuzzScene(runtime);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  (void)FuzzSceneRuntime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Runtime& runtime = FuzzSceneRuntime();
  BuildFuzzScene(runtime, [&] {
    return Platform::Engine::BuildObjects(runtime, Platform::Engine::ParseSceneDescription(text));
  });
  BuildFuzzScene(runtime, [&] {
    const Platform::Engine::ObjectDescription object = Platform::Engine::ParseObjectTemplate(text);
    return std::vector<Handle<SceneObject>>{Platform::Engine::BuildObject(runtime, object)};
  });
  return 0;
}
