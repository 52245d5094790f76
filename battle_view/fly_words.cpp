/*
 * Turns battle results into calls to two script-installed show functions, one for numbers and one
 * for text. SetBattleObject must come first: it binds the view that units are looked up in and
 * gives the layer's script its chance to install those functions. Both ShowDamage overloads then
 * pack a FlyWord and pass it through Show, which finds the render unit, to ShowFlyWord, which
 * picks the function. The digit fonts are separate, process-wide state.
 */
#include "battle_view/fly_words.h"

#include <array>
#include <exception>
#include <string>

#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_view/base_battle_object.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_marshal.h"
#include "resources/asset_loader.h"

namespace {

// The digit font of every kind; all five share one asset.
std::map<FlyWords::NumType, std::shared_ptr<Platform::Assets::SpriteFont>>& AllNumAssets() {
  static std::map<FlyWords::NumType, std::shared_ptr<Platform::Assets::SpriteFont>> assets;
  return assets;
}

// Must name every NumType and match kNumTypeCount, because LoadAllSpriteAssets compares the map's
// size with that count.
constexpr std::array<FlyWords::NumType, FlyWords::kNumTypeCount> kAllNumTypes = {
    FlyWords::NumType::NormalDamage, FlyWords::NumType::NormalCure, FlyWords::NumType::CritDamage,
    FlyWords::NumType::MpChange, FlyWords::NumType::Shield};

// Runs a script show function; a throw is logged so the battle step goes on.
template <class F, class... A>
void CallShow(const F& show, const char* name, A&&... args) {
  // The show functions run script code in the middle of the caller's work, so an exception stops
  // here and costs one word.
  try {
    show(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("FlyWords ") + name + " failed: " + e.what());
  }
}

}  // namespace

void FlyWords::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FlyWords, Platform::Engine::Behaviour>("FlyWords", "Game.Battle.FlyWords");
}

void FlyWords::LoadAllSpriteAssets(AssetLoader& assetLoader) {
  auto& assets = AllNumAssets();
  // The map is filled in one go below, so its size is either 0 or 5.
  if (assets.size() == kNumTypeCount) return;
  const auto font = assetLoader.LoadSync<Platform::Assets::SpriteFont>(kNumAssetPath);
  // A failed load records nothing, so a later call tries again.
  if (font == nullptr) return;
  for (const NumType type : kAllNumTypes) assets[type] = font;
}

std::shared_ptr<Platform::Assets::SpriteFont> FlyWords::GetSpriteAsset(NumType numType) {
  const auto& assets = AllNumAssets();
  const auto it = assets.find(numType);
  return it != assets.end() ? it->second : nullptr;
}

void FlyWords::ResetForTests() { AllNumAssets().clear(); }

void FlyWords::SetBattleObject(BaseBattleObject* object) {
  battleObject = object;
  // Cleared before the early returns, so rebinding to null or to a view without the layer does not
  // keep the old view's transform.
  layerTransform = nullptr;
  if (object == nullptr) return;
  layerTransform = object->GetTransform().Find(kLayerName);
  if (!layerTransform) return;
  LuaScript* script = layerTransform->GetSceneObject().GetComponent<LuaScript>().Get();
  if (script == nullptr) return;
  try {
    const LuaScript::LuaRef& table = script->Table();
    // Without a script table there is nothing to receive the event, so OnShow is not raised.
    if (table.IsEmpty()) return;
    // The push serves to get the lua_State; the table itself is popped again at once.
    lua_State* L = table.Push();
    lua_pop(L, 1);
    // The view goes onto the stack, KeepValue takes a reference to it, and the pop brings the
    // stack back to its former height.
    Platform::Lua::Push(L, object);
    LuaScript::LuaRef view = Platform::Lua::KeepValue(L, -1);
    lua_pop(L, 1);
    // Set before the event, so the OnShow handler can already read the view.
    script->setParam(std::string(kBattleObjectParam), view);
    script->DoLuaEvent(LuaEventEnum::OnShow);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("FlyWords OnShow failed: ") + e.what());
  }
}

Platform::Engine::Routine FlyWords::Load() { co_await Platform::Engine::NextFrame{}; }

void FlyWords::ShowDamage(uint32_t unitId, int64_t value, NumType numType) {
  FlyWord word;
  word.type = Type::Num;
  word.unitId = unitId;
  word.value = value;
  word.numType = numType;
  Show(word);
}

void FlyWords::ShowDamage(uint32_t unitId, HalvoCommon::FlyWordType wordType, int32_t effectValue) {
  FlyWord word;
  word.type = Type::Text;
  word.unitId = unitId;
  // Widened from 32 to 64 bits here and narrowed again in ShowFlyWord, so no digits are lost on
  // the way.
  word.value = effectValue;
  word.wordType = wordType;
  Show(word);
}

void FlyWords::Show(const FlyWord& flyWord) {
  if (battleObject == nullptr) return;
  BaseRenderUnit* renderUnit = battleObject->GetRenderUnit(flyWord.unitId);
  if (renderUnit == nullptr) return;
  ShowFlyWord(flyWord, renderUnit);
}

void FlyWords::ShowFlyWord(const FlyWord& flyWord, BaseRenderUnit* renderUnit) {
  // The caller supplies the render unit, so the word's unitId is not read here.
  if (flyWord.type == Type::Text) {
    const CommonLang::Str text =
        BattleEditorMgr::ParseFlyWord(flyWord.wordType, static_cast<int32_t>(flyWord.value));
    if (text.empty() || !FuncShowTextFlyWord) return;
    CallShow(FuncShowTextFlyWord, "text show", battleObject, renderUnit, static_cast<int32_t>(flyWord.wordType),
             text);
    return;
  }
  if (!FuncShowNumFlyWord) return;
  CallShow(FuncShowNumFlyWord, "number show", battleObject, renderUnit, flyWord.numType, flyWord.value);
}

void FlyWords::InitUnitFlyWord(uint32_t unitId) { allUnitFlyWords.try_emplace(unitId); }
