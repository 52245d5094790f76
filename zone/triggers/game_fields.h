#pragma once

// GameFields: the process-wide registry of the members that event scripts
// read by name (per owner class and value type). It is built once, when
// the zone factory is installed, before any zone runs, and only read
// afterwards; a later installation does not change it.
//
// Threading: both operations are safe from any thread.

#include "base/binding/field_manager.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class GameFields {
 public:
  GameFields() = delete;

  // Creates the registry when it does not exist; does nothing otherwise.
  // The registry lists no owner class here.
  static void InitFiledManager();
  // The registry; null before InitFiledManager.
  static CommonLang::Ref<CommonLang::FieldManager> Manager();
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
