#include "platform/lua/engine_tween_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/placement.h"
#include "platform/engine/tween.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {

namespace {

ClassBinder<Engine::Tween> EngineTweenBinder() {
  using Engine::Ease;
  using Engine::LoopType;
  using Engine::Tween;
  using Self = std::shared_ptr<Tween>;
  ClassBinder<Tween> b("Tween");
  b.Method("IsActive", &Tween::IsActive)
      .Method("IsPlaying", &Tween::IsPlaying)
      .Method("Pause", &Tween::Pause)
      .Method("Play", &Tween::Play)
      .Method("IsComplete", &Tween::IsComplete)
      .Method("Complete", &Tween::Complete)
      .Method("Restart", &Tween::Restart)
      .Method("Kill", [](Tween& t) { t.Kill(); })
      .Method("Kill", [](Tween& t, bool complete) { t.Kill(complete); }, {"complete"})
      .Method("SetLoops",
              [](Tween& t, int32_t count) -> Self { return t.SetLoops(count).shared_from_this(); },
              {"count"})
      .Method("SetLoops",
              [](Tween& t, int32_t count, LoopType type) -> Self {
                return t.SetLoops(count, type).shared_from_this();
              },
              {"count", "loopType"})
      .Method("SetEase",
              [](Tween& t, Ease ease) -> Self { return t.SetEase(ease).shared_from_this(); },
              {"ease"})
      .Method(
          "SetDelay",
          [](Tween& t, float seconds) -> Self { return t.SetDelay(seconds).shared_from_this(); },
          {"seconds"})
      .Method("SetAutoKill",
              [](Tween& t, bool autoKill) -> Self {
                return t.SetAutoKill(autoKill).shared_from_this();
              },
              {"autoKill"})
      .Method("OnComplete",
              [](Tween& t, std::function<void()> fn) -> Self {
                return t.OnComplete(std::move(fn)).shared_from_this();
              },
              {"callback"})
      .Method("OnUpdate",
              [](Tween& t, std::function<void()> fn) -> Self {
                return t.OnUpdate(std::move(fn)).shared_from_this();
              },
              {"callback"})
      .Method("OnStepComplete",
              [](Tween& t, std::function<void()> fn) -> Self {
                return t.OnStepComplete(std::move(fn)).shared_from_this();
              },
              {"callback"})
      .Method("OnStart",
              [](Tween& t, std::function<void()> fn) -> Self {
                return t.OnStart(std::move(fn)).shared_from_this();
              },
              {"callback"})
      .Enum<LoopType>("LoopType", {{"Restart", LoopType::Restart},
                                   {"Yoyo", LoopType::Yoyo},
                                   {"Incremental", LoopType::Incremental}})
      .Enum<Ease>("Ease", {{"Linear", Ease::Linear},
                           {"InSine", Ease::InSine},
                           {"OutSine", Ease::OutSine},
                           {"InOutSine", Ease::InOutSine},
                           {"InQuad", Ease::InQuad},
                           {"OutQuad", Ease::OutQuad},
                           {"InOutQuad", Ease::InOutQuad},
                           {"InCubic", Ease::InCubic},
                           {"OutCubic", Ease::OutCubic},
                           {"InOutCubic", Ease::InOutCubic},
                           {"InQuart", Ease::InQuart},
                           {"OutQuart", Ease::OutQuart},
                           {"InOutQuart", Ease::InOutQuart},
                           {"InQuint", Ease::InQuint},
                           {"OutQuint", Ease::OutQuint},
                           {"InOutQuint", Ease::InOutQuint},
                           {"InExpo", Ease::InExpo},
                           {"OutExpo", Ease::OutExpo},
                           {"InOutExpo", Ease::InOutExpo},
                           {"InCirc", Ease::InCirc},
                           {"OutCirc", Ease::OutCirc},
                           {"InOutCirc", Ease::InOutCirc},
                           {"InElastic", Ease::InElastic},
                           {"OutElastic", Ease::OutElastic},
                           {"InOutElastic", Ease::InOutElastic},
                           {"InBack", Ease::InBack},
                           {"OutBack", Ease::OutBack},
                           {"InOutBack", Ease::InOutBack},
                           {"InBounce", Ease::InBounce},
                           {"OutBounce", Ease::OutBounce},
                           {"InOutBounce", Ease::InOutBounce}});
  return b;
}

// The library's static entry point: tweens of values a script reads and
// writes through a getter and a setter, and the kill of a target's tweens.
struct EngineTweensFacade {};

ClassBinder<EngineTweensFacade> EngineTweensBinder() {
  using Engine::Color;
  using Engine::EngineObject;
  using Engine::Tweens;
  using Engine::Vector2;
  using Engine::Vector3;
  const std::vector<std::string> to = {"getter", "setter", "endValue", "duration"};
  ClassBinder<EngineTweensFacade> b("Tweens");
  b.Static("To",
           [](std::function<float()> get, std::function<void(float)> set, float end, float duration) {
             return Tweens::To(std::move(get), std::move(set), end, duration);
           },
           to)
      .Static("To",
              [](std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
                return Tweens::To(std::move(get), std::move(set), end, duration);
              },
              to)
      .Static("To",
              [](std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
                return Tweens::To(std::move(get), std::move(set), end, duration);
              },
              to)
      .Static("To",
              [](std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
                return Tweens::To(std::move(get), std::move(set), end, duration);
              },
              to)
      .Static("Kill", [](const EngineObject& target) { return Tweens::Kill(target); }, {"target"})
      .Static("Kill", [](const EngineObject& target, bool complete) { return Tweens::Kill(target, complete); },
              {"target", "complete"})
      .StaticProperty("ActiveCount", &Tweens::ActiveCount);
  return b;
}

}  // namespace

void RegisterEngineTweenLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("package: tween", "", &EngineTweenBinder);
  registry.AddBinder("package: tween entry point", "", &EngineTweensBinder);
}

}  // namespace Platform::Lua
