/*
 * Builds a table of native functions keyed by script path and function name, and serves it through
 * the Lua state interface. Loading finds a file in the table, the file hands out a function
 * object, and calling that object runs a C++ body which picks its arguments out of the untyped
 * list by position and throws when one is of the wrong kind. Table and closed flag sit behind
 * shared pointers, so files, functions and pending loads can outlive the state and still see that
 * it was closed.
 */
#include "app/battle/builtin_scripts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"

namespace tolvane {

using CommonLang::Ref;
using HalvoCommon::LuaArgs;
using HalvoCommon::LuaValue;

namespace {

// Arguments are counted from one in messages: index 0 reads "argument 1".
std::string Where(std::string_view func, size_t index) {
  return std::string(func) + ": argument " + std::to_string(index + 1);
}

// The object argument `index` as a T; a missing, nil or other argument is
// an error naming the function and the argument.
template <class T>
T& ObjectArg(const LuaArgs& args, size_t index, std::string_view func, std::string_view expected) {
  // A list that is too short and a value of another kind both end up as null here, so one check
  // below covers them.
  const Ref<CommonLang::Object>* held =
      index < args.size() ? std::get_if<Ref<CommonLang::Object>>(&args[index]) : nullptr;
  // The cast also gives null for an empty object reference, which is then refused like a wrong
  // type.
  T* typed = held != nullptr ? dynamic_cast<T*>(held->get()) : nullptr;
  if (typed == nullptr)
    throw CommonLang::InvalidCastException(Where(func, index) + " is not a " + std::string(expected));
  // The reference owns nothing; the object lives on through the argument list, so it must not be
  // kept past the call.
  return *typed;
}

// A whole-number argument of any numeric kind, as a script sees it.
int64_t IntegerArg(const LuaArgs& args, size_t index, std::string_view func) {
  if (index < args.size()) {
    const LuaValue& v = args[index];
    if (const auto* u8 = std::get_if<uint8_t>(&v)) return *u8;
    if (const auto* s32 = std::get_if<int32_t>(&v)) return *s32;
    if (const auto* s64 = std::get_if<int64_t>(&v)) return *s64;
    if (const auto* d = std::get_if<double>(&v)) {
      // Below 9.0e15 a double still holds every whole number exactly (the limit is 2^53, about
      // 9.007e15), and the cast cannot overflow. So 3.0 is taken as 3, while 3.5, NaN and infinity
      // fall through to the error.
      if (std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) < 9.0e15)
        return static_cast<int64_t>(*d);
    }
  }
  throw CommonLang::InvalidCastException(Where(func, index) + " is not an integer");
}

// Gives the unit's live attributes, not a copy, and turns missing ones into an error that carries
// the script function's name.
HalvoCommon::HalvoActorProp& PropOf(HalvoCommon::HalvoUnitVirtual& unit, std::string_view func) {
  if (unit.Prop == nullptr)
    throw CommonLang::NullReferenceException(std::string(func) + ": a unit has no battle attributes");
  return *unit.Prop;
}

// ---- Scene/9001 and Scene/9101 ----

LuaValue SceneExpandInfo(const LuaArgs& args) {
  auto& scene = ObjectArg<HalvoCommon::HalvoBaseScene>(args, 0, "SceneExpandInfo_9001", "battle scene");
  scene.SetStationCountAndSceneBorder(5, 5, 0, 20, 0, 20);
  // For i = 0 the numbers passed are 7, 4, 13, 4 and for i = 4 they are 7, 16, 13, 16: the rows
  // are 3 apart and both sides share a row.
  for (int32_t i = 0; i <= 4; ++i) scene.SetStationPos(i, 7, 4 + 3 * i, 13, 4 + 3 * i);
  return {};
}

// The map battle's stations and border are logic cells of tiny.map.
LuaValue MapSceneExpandInfo(const LuaArgs& args) {
  auto& scene = ObjectArg<HalvoCommon::HalvoBaseScene>(args, 0, "SceneExpandInfo_9101", "battle scene");
  scene.SetStationCountAndSceneBorder(5, 5, 2, 15, 2, 9);
  // Here both pairs move by one cell per step: i = 0 passes 5, 3, 8, 0 and i = 4 passes 9, 7, 12,
  // 4.
  for (int32_t i = 0; i <= 4; ++i) scene.SetStationPos(i, 5 + i, 3 + i, 8 + i, i);
  return {};
}

// Places the view's unit at its station moved by `offset` toward its own
// side (home to the left).
LuaValue JoinAt(const LuaArgs& args, std::string_view kFunc, double offset) {
  auto& scene = ObjectArg<HalvoCommon::HalvoBaseScene>(args, 0, kFunc, "battle scene");
  auto& info = ObjectArg<CommonAI::Zone::UnitInfo>(args, 1, kFunc, "unit template");
  auto& view = ObjectArg<HalvoCommon::HalvoUnitView>(args, 2, kFunc, "unit view");
  const int64_t force = IntegerArg(args, 3, kFunc);
  // The range is checked before the narrowing to a byte below; otherwise 256 would wrap to 0 and
  // join the home side.
  if (force < 0 || force > 255) throw CommonLang::ArgumentOutOfRangeException(Where(kFunc, 3));
  // Must precede AddZoneUnit, which receives this same template object. A view without attributes
  // leaves the template's own in place.
  if (view.Prop != nullptr) info.Properties = view.Prop;
  const auto side = static_cast<uint8_t>(force);
  const Ref<CommonLang::Vector::Vector2> p = scene.GetEnterFormatePosition(side, view.EnterFormateIndex);
  if (p == nullptr)
    throw CommonLang::NullReferenceException(std::string(kFunc) + ": no station for enter index " +
                                             std::to_string(view.EnterFormateIndex));
  // The sum is a script number (double) narrowed to the engine's float, as
  // the binding does.
  const double dx = force == 0 ? -offset : offset;
  // Side 0 subtracts the offset and every other side adds it. With 0.3, a home station at x 7
  // gives 6.7 and a visiting one at 13 gives 13.3; y is unchanged.
  const auto x = static_cast<float>(static_cast<double>(p->x) + dx);
  const auto y = static_cast<float>(static_cast<double>(p->y));
  // AddZoneUnit is given a shared reference, so it is recovered from the object itself; building a
  // new owner from the plain reference would delete the template twice.
  const Ref<CommonAI::Zone::UnitInfo> template_ref =
      std::dynamic_pointer_cast<CommonAI::Zone::UnitInfo>(info.shared_from_this());
  CommonAI::Zone::Instance::InstanceUnit* added =
      scene.AddZoneUnit(template_ref, info.Name, side, view.Level, x, y, 0.0f, nullptr);
  // Catches both a null result and a unit of another kind.
  auto* unit = dynamic_cast<HalvoCommon::HalvoUnit*>(added);
  if (unit == nullptr)
    throw CommonLang::NullReferenceException(std::string(kFunc) + ": the scene made no battle unit");
  // The enter index and the view's index are not among the arguments of AddZoneUnit, so they are
  // written once the unit exists.
  unit->enterIndex = view.EnterFormateIndex;
  if (unit->SyncProp == nullptr)
    throw CommonLang::NullReferenceException(std::string(kFunc) + ": the unit has no visible data");
  unit->SyncProp->index = view.Index;
  // The view is linked to its unit last, after the checks above have passed.
  view.unit = std::dynamic_pointer_cast<HalvoCommon::HalvoUnit>(unit->shared_from_this());
  return {};
}

// Start outside the station and walk in.
LuaValue UnitJoin(const LuaArgs& args) { return JoinAt(args, "UnitJoin_9001", 0.3); }

// Start at the station: map battles have no walk-in.
LuaValue MapUnitJoin(const LuaArgs& args) { return JoinAt(args, "UnitJoin_9101", 0.0); }

// Makes the body for one scene file; the captured name lets both files share the code while errors
// still name the function called.
BuiltinScriptFile::Body CheckBattleFinish(std::string func) {
  return [func = std::move(func)](const LuaArgs& args) -> LuaValue {
    auto& scene = ObjectArg<HalvoCommon::HalvoBaseScene>(args, 0, func, "battle scene");
    const HalvoCommon::BattleArmy* home = scene.HomeArmy();
    const HalvoCommon::BattleArmy* visit = scene.VisitArmy();
    if (home == nullptr || visit == nullptr)
      throw CommonLang::NullReferenceException(func + ": the scene has no armies");
    // True as soon as either side has nobody left, also when both fall together; the result does
    // not say who won.
    return home->unitAliveCount <= 0 || visit->unitAliveCount <= 0;
  };
}

// ---- Skill files ----

// The attacker's Atk less the target's Def, doubled on a critical, at
// least 1; one draw per hit, after the attributes are read.
BuiltinScriptFile::Body SkillHit(std::string func) {
  // The first argument supplies Atk and CriRate and the second supplies Def, so `hitter` is the
  // one being struck.
  return [func = std::move(func)](const LuaArgs& args) -> LuaValue {
    auto& unit = ObjectArg<HalvoCommon::HalvoUnitVirtual>(args, 0, func, "battle unit");
    auto& hitter = ObjectArg<HalvoCommon::HalvoUnitVirtual>(args, 1, func, "battle unit");
    auto& source = ObjectArg<CommonAI::Zone::Formula::AttackSource>(args, 2, func, "attack source");
    // Widened before subtracting, so extreme 32-bit attributes overflow neither here nor in the
    // doubling. Atk 50 against Def 30 gives 20, or 40 on a critical; Atk 10 against Def 30 gives
    // -20 and ends as 1.
    int64_t d = int64_t{PropOf(unit, func).Atk} - int64_t{PropOf(hitter, func).Def};
    // The draw is made even when the damage will end at the minimum; skipping it would shift the
    // random numbers of everything that follows.
    if (unit.RandomRange(PropOf(unit, func).CriRate)) {
      // Set on a critical only and never cleared here, so otherwise the source keeps the value it
      // came with.
      source.OutIsCritical = true;
      d = d * 2;
    }
    return std::max<int64_t>(1, d);
  };
}

struct SkillFile {
  const char* path;
  const char* hit;
};
// Each row becomes a script file with a single function; the path is the key scripts are loaded
// by.
constexpr SkillFile kSkillFiles[] = {
    {"1001/100101", "OH_100101"},
    {"1002/100201", "OH_100201"},
    {"1003/100301", "OH_100301"},
};

// Builds a fresh table per call. The constructor and FileNames both draw on it, so the names
// listed and the files that load stay the same set.
std::map<std::string, std::map<std::string, BuiltinScriptFile::Body>> AllFiles() {
  std::map<std::string, std::map<std::string, BuiltinScriptFile::Body>> files;
  files["Scene/9001"] = {
      {"SceneExpandInfo_9001", SceneExpandInfo},
      {"UnitJoin_9001", UnitJoin},
      {"CheckBattleFinish_9001", CheckBattleFinish("CheckBattleFinish_9001")},
  };
  files["Scene/9101"] = {
      {"SceneExpandInfo_9101", MapSceneExpandInfo},
      {"UnitJoin_9101", MapUnitJoin},
      {"CheckBattleFinish_9101", CheckBattleFinish("CheckBattleFinish_9101")},
  };
  for (const SkillFile& f : kSkillFiles) files[f.path] = {{f.hit, SkillHit(f.hit)}};
  return files;
}

// Ties a body to the closed flag of the state it came from.
class BuiltinFunction final : public HalvoCommon::ILuaFunction {
 public:
  BuiltinFunction(std::string name, BuiltinScriptFile::Body body, std::shared_ptr<const bool> disposed)
      : mName(std::move(name)), mBody(std::move(body)), mDisposed(std::move(disposed)) {}

  LuaValue Call(const LuaArgs& args) override {
    // Checked on each call rather than at lookup, so a function fetched before the state was
    // closed refuses to run afterwards.
    if (*mDisposed) throw CommonLang::InvalidOperationException(mName + ": the script state is closed");
    return mBody(args);
  }
  // Goes through Call to get the same check, then wraps the single result as a list of one.
  HalvoCommon::LuaCallResult CallList(const LuaArgs& args) override { return HalvoCommon::ToLuaCallResult({Call(args)}); }

 private:
  std::string mName;
  BuiltinScriptFile::Body mBody;
  std::shared_ptr<const bool> mDisposed;
};

}  // namespace

BuiltinScriptFile::BuiltinScriptFile(std::string fileName, std::map<std::string, Body> functions,
                                     std::shared_ptr<const bool> disposed)
    : mFileName(std::move(fileName)) {
  // The bodies are moved out of the by-value map, while the names are copied because map keys are
  // const. All functions share one flag.
  for (auto& [name, body] : functions)
    mFunctions.emplace(name, std::make_shared<BuiltinFunction>(name, std::move(body), disposed));
}

// Null for a name the file does not define. The closed flag is not looked at here; the function
// tests it when called.
std::shared_ptr<HalvoCommon::ILuaFunction> BuiltinScriptFile::GetFunction(const std::string& funcName) {
  const auto it = mFunctions.find(funcName);
  return it != mFunctions.end() ? it->second : nullptr;
}

std::vector<std::string> BuiltinScriptFile::FunctionNames() const {
  std::vector<std::string> names;
  for (const auto& entry : mFunctions) names.push_back(entry.first);
  return names;
}

BuiltinScripts::BuiltinScripts() : mDisposed(std::make_shared<bool>(false)) {
  auto files = std::make_shared<Files>();
  for (auto& [path, functions] : AllFiles())
    files->emplace(path, std::make_shared<BuiltinScriptFile>(path, std::move(functions), mDisposed));
  // Filled while still mutable, then kept as const: from here on the table is only read, so loads
  // can share it without copying.
  mFiles = std::move(files);
}

// Does not set the closed flag: functions still held elsewhere keep working unless Disposed was
// called.
BuiltinScripts::~BuiltinScripts() = default;

// Static, with table and flag passed in, so that a pending load can use it without the state
// object.
std::shared_ptr<HalvoCommon::ILuaFile> BuiltinScripts::Find(const Files& files, bool disposed,
                                                           const std::string& fileName) {
  if (disposed) throw CommonLang::InvalidOperationException("the script state is closed");
  const auto it = files.find(fileName);
  return it != files.end() ? it->second : nullptr;
}

std::shared_ptr<HalvoCommon::ILuaFile> BuiltinScripts::Load(const std::string& fileName) {
  return Find(*mFiles, *mDisposed, fileName);
}

// One write reaches every file's functions and every pending load, since they point to this same
// flag; they hold it as const and cannot reopen the state.
void BuiltinScripts::Disposed() { *mDisposed = true; }

std::shared_ptr<CommonLang::IRoutine> BuiltinScripts::LoadAsync(const std::string& fileName,
                                                                LoadCallback callback) {
  // The routine holds the files, not the state, so it may outlive it.
  auto steps = [](std::shared_ptr<const Files> files, std::shared_ptr<const bool> disposed,
                  std::string name, LoadCallback done) -> CommonLang::CoRoutine {
    // The flag is read when this body runs, not when LoadAsync is called; if the state was closed
    // in between, this throws and the callback is not reached. An unknown file calls back with
    // null.
    std::shared_ptr<HalvoCommon::ILuaFile> file = Find(*files, *disposed, name);
    if (done) done(std::move(file));
    co_return;
  };
  // Everything is passed as a parameter because parameters are kept in the coroutine's frame;
  // captures would stay in the lambda, which is gone once this function returns.
  return std::make_shared<CommonLang::CoRoutine>(steps(mFiles, mDisposed, fileName, std::move(callback)));
}

// Needs no state, so it also works before one is made or after one is closed.
std::vector<std::string> BuiltinScripts::FileNames() {
  std::vector<std::string> names;
  for (const auto& entry : AllFiles()) names.push_back(entry.first);
  return names;
}

}  // namespace tolvane
