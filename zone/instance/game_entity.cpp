/*
 * Answers reads of an entity that never stored anything from one shared empty bag, and makes the
 * entity's own bag at the first store.
 */
#include "zone/instance/game_entity.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Dyn;
using CommonLang::Str;

const GameEntity::Bag& GameEntity::EmptyBag() noexcept {
  static const Bag empty;
  return empty;
}

bool GameEntity::IsAttribute(const Str& key) const {
  return attributes().Find(key) != nullptr;
}

void GameEntity::SetAttribute(const Str& key, Dyn value) {
  if (mAttributes == nullptr) {
    (void)EmptyBag().Find(key);  // a null key throws before anything is made
    mAttributes = std::make_unique<Bag>();
  }
  mAttributes->Put(key, std::move(value));
}

Dyn GameEntity::RemoveAttribute(const Str& key) {
  // The empty bag gives the same null answer and null-key check as a real one, so a removal never
  // makes a bag.
  if (mAttributes == nullptr) return EmptyBag().Get(key);
  return mAttributes->RemoveByKey(key);
}

Dyn GameEntity::GetAttribute(const Str& key) const {
  return attributes().Get(key);
}

void GameEntity::Disposing() {
  // The emptied bag stays allocated, so a store after ResetDesposed reuses it.
  if (mAttributes != nullptr) mAttributes->Clear();
}

}  // namespace CommonAI::Zone::Instance
