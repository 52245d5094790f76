/*
 * Gets a method name from a caller's function text, parsing null as empty text.
 */
#include "base/ext/object_ext.h"

#include "base/log/debuger_internal.h"

namespace CommonLang {

Str ObjectExt::MethodName(const DebugerCaller& caller) {
  return Str(debuger_internal::ParseCallerName(caller.function != nullptr ? caller.function : "")
                 .methodName);
}

}  // namespace CommonLang
