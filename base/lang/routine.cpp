/*
 * Drives a routine to its end depth first, counting outer and nested steps alike.
 */
#include "base/lang/routine.h"

namespace CommonLang {

int64_t RunToEnd(IRoutine& routine) {
  int64_t steps = 0;
  while (routine.MoveNext()) {
    ++steps;
    // The pointer is copied, so the nested routine stays alive while it runs.
    if (const auto nested = routine.Current().nested) steps += RunToEnd(*nested);
  }
  return steps;
}

}  // namespace CommonLang
