/*
 * Keeps scripts in a vector of name and script pairs searched from the front, so a replaced name
 * keeps its place, and starting and disposing follow the same order.
 */
#include "zone/triggers/event_trigger_map.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::Ref;
using CommonLang::Str;

void EventTriggerMap::Put(const Str& name, Ref<EventTriggerAdapter> adapter) {
  for (auto& [key, value] : mEntries) {
    if (key == name) {
      value = std::move(adapter);
      return;
    }
  }
  mEntries.emplace_back(name, std::move(adapter));
}

void EventTriggerMap::StartAll() {
  // A copy: starting a script must not depend on the map staying as it is.
  const auto entries = mEntries;
  for (const auto& [key, adapter] : entries) {
    if (adapter != nullptr) adapter->Start();
  }
}

EventTriggerAdapter* EventTriggerMap::Find(const Str& name) const {
  if (name.IsNull()) return nullptr;
  for (const auto& [key, adapter] : mEntries) {
    if (key == name) return adapter.get();
  }
  return nullptr;
}

void EventTriggerMap::DisposeAll() {
  // The map is emptied first, so a lookup made while the scripts are being disposed finds nothing.
  const auto entries = std::move(mEntries);
  mEntries.clear();
  for (const auto& [key, adapter] : entries) {
    if (adapter != nullptr) adapter->Dispose();
  }
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
