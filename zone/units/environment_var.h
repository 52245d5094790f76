#pragma once

// EnvironmentVar: one named variable of a unit (its name, its value and
// whether changes go to clients), as the unit's variable map keeps it.
//
// Threading: a record belongs to its unit's zone thread. The process-wide
// ALWAYS_SYNC_ENVIRONMENT_VAR switch is atomic, since zones on several
// threads read it.

#include <atomic>

#include "base/binding/dyn.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::Instance {

class EnvironmentVar : public CommonLang::Object {
 public:
  // When true every change of any unit's variable goes to clients. Off by
  // default; nothing in the engine turns it on.
  static inline std::atomic<bool> ALWAYS_SYNC_ENVIRONMENT_VAR{false};

  EnvironmentVar(CommonLang::Str key, bool sync, CommonLang::Dyn obj)
      : Key(std::move(key)), SyncToClient(sync), Value(std::move(obj)) {}

  CommonLang::Str Key;
  // Changes of this variable go to clients.
  bool SyncToClient;
  CommonLang::Dyn Value;

  // Whether `value` is the very value stored now, as opposed to an equal
  // one. Values have no object identity of their own, so: a number, a
  // truth value, a character or an enum value is always new (it is made
  // anew at every set); a text is the same when it is the same text (texts
  // are immutable, so an equal text stands for the same one); an object or
  // a boxed record is the same only when it is that object; null is the
  // same as null.
  bool IsSameValue(const CommonLang::Dyn& value) const;
};

}  // namespace CommonAI::Zone::Instance
