#include "battle_view/fly_words.h"

#include "platform/engine/component_registry.h"

void FlyWords::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FlyWords, Platform::Engine::Behaviour>("FlyWords", "Game.Battle.FlyWords");
}
void FlyWords::LoadAllSpriteAssets(AssetLoader&) {}
std::shared_ptr<Platform::Assets::SpriteFont> FlyWords::GetSpriteAsset(NumType) { return nullptr; }
void FlyWords::ResetForTests() {}
void FlyWords::SetBattleObject(BaseBattleObject* object) { battleObject = object; }
Platform::Engine::Routine FlyWords::Load() { co_return; }
void FlyWords::ShowDamage(uint32_t, int64_t, NumType) {}
void FlyWords::ShowDamage(uint32_t, HalvoCommon::FlyWordType, int32_t) {}
void FlyWords::ShowFlyWord(const FlyWord&, BaseRenderUnit*) {}
void FlyWords::InitUnitFlyWord(uint32_t unitId) { allUnitFlyWords.try_emplace(unitId); }
void FlyWords::Show(const FlyWord&) {}
