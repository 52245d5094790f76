#include "battle_view/fly_word_object.h"

#include "platform/engine/component_registry.h"

void FlyWordObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FlyWordObject, Platform::Engine::Behaviour>("FlyWordObject", "Game.Battle.FlyWordObject");
}
void FlyWordObject::Clear() {}
void FlyWordObject::SetSpriteAsset(std::shared_ptr<Platform::Assets::SpriteFont> picAsset) {
  spriteAsset = std::move(picAsset);
}
void FlyWordObject::SetNumText(int64_t) {}
void FlyWordObject::SetTextInfo(const CommonLang::Str&) {}
void FlyWordObject::SetTextColor(const Platform::Engine::Color&) {}
void FlyWordObject::SetTextColor(const Platform::Engine::Color&, const Platform::Engine::Color&) {}
void FlyWordObject::Play() {}
void FlyWordObject::Stop() {}
void FlyWordObject::Awake() {}
void FlyWordObject::Update() {}
void FlyWordObject::OnDisable() {}
void FlyWordObject::Finish(bool) {}
