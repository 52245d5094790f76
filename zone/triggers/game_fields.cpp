#include "zone/triggers/game_fields.h"

#include "zone/triggers/kind_registration.h"

#include <mutex>

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::FieldManager;
using CommonLang::Ref;

namespace {

struct Registry {
  std::mutex lock;
  Ref<FieldManager> s_Manager;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void GameFields::InitFiledManager() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  if (r.s_Manager != nullptr) return;
  r.s_Manager = CommonLang::New<FieldManager>();
}

Ref<FieldManager> GameFields::Manager() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.s_Manager;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// No field kinds yet.
void RegisterFieldKinds(CommonLang::CodeModule&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
