/*
 * Describes the fly word classes to Lua so that scripts can install show functions, build words
 * and hear when they finish. Two binder functions list the members a script may use, and a third
 * function builds the table of number kinds. RegisterFlyWordsLuaTypes hands them to the registry
 * together with the callback types that those members take.
 */
#include "battle_view/fly_words_lua_types.h"

#include <cstdint>
#include <memory>
#include <string>

#include "base/lang/str.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/fly_word_object.h"
#include "battle_view/fly_words.h"
#include "config/lang_text.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/animator.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using NumType = FlyWords::NumType;

// Most members go through small lambdas instead of method pointers, which fixes the signature a
// script sees and settles which C++ overload is called. A renamed member here breaks scripts, not
// the build, because the names are plain strings.
Platform::Lua::ClassBinder<FlyWordObject> FlyWordObjectLuaBinder() {
  using M = FlyWordObject;
  using Color = Platform::Engine::Color;
  Platform::Lua::ClassBinder<M> b("FlyWordObject");
  // SetTextColor is bound twice under one name; the two entries differ in their arguments, one
  // colour for a flat text and two for a gradient. spriteAsset has no field of its own and is set
  // through SetSpriteAsset.
  b.Field("Text", &M::Text)
      .Field("animator", &M::animator)
      .Field("AnimationName", &M::AnimationName)
      .Field("playFinishedAction", &M::playFinishedAction)
      .Field("picNumKey", &M::picNumKey)
      .Field("Key", &M::Key)
      .Property("Name", [](const M& m) { return m.Name(); })
      .Method("Clear", [](M& m) { m.Clear(); })
      .Method(
          "SetPlayFinishedAction", [](M& m, M::HandlerPlayFinished action) { m.SetPlayFinishedAction(std::move(action)); },
          {"action"})
      .Method(
          "SetSpriteAsset",
          [](M& m, std::shared_ptr<Platform::Assets::SpriteFont> picAsset) { m.SetSpriteAsset(std::move(picAsset)); },
          {"picAsset"})
      .Method("SetNumText", [](M& m, int64_t num) { m.SetNumText(num); }, {"num"})
      .Method("SetTextInfo", [](M& m, const CommonLang::Str& word) { m.SetTextInfo(word); }, {"word"})
      .Method("SetTextColor", [](M& m, const Color& color) { m.SetTextColor(color); }, {"color"})
      .Method(
          "SetTextColor", [](M& m, const Color& colorU, const Color& colorD) { m.SetTextColor(colorU, colorD); },
          {"colorU", "colorD"})
      .Method("Play", [](M& m) { m.Play(); })
      .Method("Stop", [](M& m) { m.Stop(); });
  return b;
}

// The view hands its fly words out; scripts install the two show
// functions on them (and may show words themselves).
Platform::Lua::ClassBinder<FlyWords> FlyWordsLuaBinder() {
  using M = FlyWords;
  Platform::Lua::ClassBinder<M> b("FlyWords");
  // BattleObject is bound with a getter alone, as the view is set natively by SetBattleObject,
  // which also raises OnShow. Of the two ShowDamage overloads scripts get the one for numbers.
  b.Field("FuncShowTextFlyWord", &M::FuncShowTextFlyWord)
      .Field("FuncShowNumFlyWord", &M::FuncShowNumFlyWord)
      .Field("layerTransform", &M::layerTransform)
      .Property("BattleObject", [](const M& m) { return m.BattleObject(); })
      .Static("GetSpriteAsset", [](NumType numType) { return FlyWords::GetSpriteAsset(numType); }, {"numType"})
      .Method(
          "ShowDamage", [](M& m, uint32_t unitId, int64_t value, NumType numType) { m.ShowDamage(unitId, value, numType); },
          {"unitId", "value", "numType"})
      .Method("InitUnitFlyWord", [](M& m, uint32_t unitId) { m.InitUnitFlyWord(unitId); }, {"unitId"})
      .Method("UpdateSelf", [](M& m) { m.UpdateSelf(); });
  return b;
}

// Leaves exactly one new table on the Lua stack, holding the kinds by name.
void PushNumTypes(lua_State* L) {
  // The sizes are hints: no array slots and one hash slot for each kind, so filling the table
  // needs no regrowth.
  lua_createtable(L, 0, FlyWords::kNumTypeCount);
  // The values come from the enum itself, so CritDamage reads as 2 in Lua and cannot drift from
  // the native side. A new kind needs a row here as well.
  const std::pair<const char*, NumType> members[] = {{"NormalDamage", NumType::NormalDamage},
                                                     {"NormalCure", NumType::NormalCure},
                                                     {"CritDamage", NumType::CritDamage},
                                                     {"MpChange", NumType::MpChange},
                                                     {"Shield", NumType::Shield}};
  for (const auto& [name, value] : members) {
    lua_pushinteger(L, static_cast<lua_Integer>(value));
    // The value is on top, so the table sits at -2; lua_setfield pops the value and leaves the
    // table on top for the next round.
    lua_setfield(L, -2, name);
  }
}

}  // namespace

void RegisterFlyWordsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The class first, so the kinds' table goes inside its class table.
  registry.AddBinder("Game.Battle.FlyWords", &FlyWordsLuaBinder);
  registry.Add("Game.Battle.FlyWords::NumType",
               [](Platform::Lua::LuaTypeTarget& target) { target.Put("NumType", &PushNumTypes); });
  registry.AddBinder("Game.Battle.FlyWordObject", &FlyWordObjectLuaBinder);
  // These are the std::function types of FuncShowTextFlyWord, FuncShowNumFlyWord and
  // playFinishedAction, the members through which scripts pass in their own functions.
  registry.AddHook<FlyWords::DelegateShowTextFlyWord>("Game.Battle.FlyWords::DelegateShowTextFlyWord");
  registry.AddHook<FlyWords::DelegateShowNumFlyWord>("Game.Battle.FlyWords::DelegateShowNumFlyWord");
  registry.AddHook<FlyWordObject::HandlerPlayFinished>("Game.Battle.FlyWordObject::HandlerPlayFinished");
}
