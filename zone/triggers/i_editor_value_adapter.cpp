/*
 * Keeps a script's local variables and its attributes in two separate maps, so one key can hold a
 * different value in each. A second write under a key replaces the first.
 */
#include "zone/triggers/i_editor_value_adapter.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::Dyn;
using CommonLang::Str;

void IEditorValueAdapter::Dispose() {
  mAttributes.clear();
  mLocalVarMap.clear();
}

void IEditorValueAdapter::SetLocalVar(const Str& key, const Dyn& value) {
  if (key.IsNullOrEmpty()) return;
  mLocalVarMap.insert_or_assign(key, value);
}

bool IEditorValueAdapter::IsAttribute(const Str& key) const {
  return mAttributes.contains(key);
}

void IEditorValueAdapter::SetAttribute(const Str& key, const Dyn& value) {
  mAttributes.insert_or_assign(key, value);
}

Dyn IEditorValueAdapter::GetAttribute(const Str& key) const {
  // Absence reads as a null value; only IsAttribute tells it from a stored null.
  const auto it = mAttributes.find(key);
  return it == mAttributes.end() ? Dyn() : it->second;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
