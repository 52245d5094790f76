#pragma once

// Small helpers for the Lua tests: a battle state over in-memory scripts
// and a reflected class scripts can work on.

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "platform/lua/battle_lua_state.h"

namespace Platform::Lua::Testing {

class ScriptProbe : public CommonLang::Object {
  CL_REFLECT(ScriptProbe)
  int32_t Count = 0;
  uint8_t Force = 0;
  double Rate = 0;
  CommonLang::Str Label;
  CommonLang::Ref<ScriptProbe> Partner;

  int32_t GetLevel() const { return mLevel; }
  void SetLevel(int32_t level) { mLevel = level; }
  int32_t GetSerial() const { return 77; }
  int32_t Add(int32_t a) { return Count += a; }
  int32_t Add2(int32_t a, int32_t b) { return Count += a * b; }
  void Fail(CommonLang::Str why) { throw CommonLang::InvalidOperationException(why.str()); }
  CommonLang::Ref<ScriptProbe> Spawn(CommonLang::Str label) const {
    auto child = CommonLang::New<ScriptProbe>();
    child->Label = std::move(label);
    return child;
  }
  CommonLang::Str NameOf(CommonLang::Ref<ScriptProbe> other) const {
    return other == nullptr ? CommonLang::Str("none") : other->Label;
  }

 private:
  int32_t mLevel = 0;
};

class ScriptProbeChild : public ScriptProbe {
  CL_REFLECT(ScriptProbeChild)
  int32_t Twice(int32_t v) const { return v * 2; }
};

// A native object whose method calls back into a script, as battle
// objects do when a script's call starts another script hook: Invoke calls
// Target with the object itself.
class ScriptCallback : public CommonLang::Object {
  CL_REFLECT(ScriptCallback)
  std::shared_ptr<HalvoCommon::ILuaFunction> Target;

  int32_t Invoke() {
    if (Target != nullptr) Target->Call({HalvoCommon::LuaObject(this)});
    return ++mCalls;
  }

 private:
  int32_t mCalls = 0;
};

// A clock that moves `step` further at every reading.
class SteppingLuaClock final : public LuaClock {
 public:
  explicit SteppingLuaClock(std::chrono::nanoseconds step) : mStep(step) {}
  std::chrono::nanoseconds Now() override { return mNow += mStep; }

 private:
  std::chrono::nanoseconds mStep;
  std::chrono::nanoseconds mNow{0};
};

// One battle state over the given files ("Scene/1.lua" -> text).
inline std::shared_ptr<BattleLuaState> MakeState(std::map<std::string, std::string> files,
                                                 const LuaLimits& limits = {}) {
  return std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>(std::move(files)), limits);
}

// A state holding one file "Test/1" of `text`, and that file's function
// `name` (the state stays alive as long as the pair).
struct ScriptFunction {
  std::shared_ptr<BattleLuaState> state;
  std::shared_ptr<HalvoCommon::ILuaFunction> fn;
};
inline ScriptFunction FunctionOf(const std::string& text, const std::string& name) {
  ScriptFunction out;
  out.state = MakeState({{"Test/1.lua", text}});
  out.fn = out.state->Load("Test/1")->GetFunction(name);
  return out;
}

}  // namespace Platform::Lua::Testing
