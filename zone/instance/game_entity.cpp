#include "zone/instance/game_entity.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Dyn;
using CommonLang::Str;

bool GameEntity::IsAttribute(const Str& key) const {
  return mAttributes.Find(key) != nullptr;
}

void GameEntity::SetAttribute(const Str& key, Dyn value) {
  mAttributes.Put(key, std::move(value));
}

Dyn GameEntity::RemoveAttribute(const Str& key) {
  return mAttributes.RemoveByKey(key);
}

Dyn GameEntity::GetAttribute(const Str& key) const {
  return mAttributes.Get(key);
}

void GameEntity::Disposing() {
  mAttributes.Clear();
}

}  // namespace CommonAI::Zone::Instance
