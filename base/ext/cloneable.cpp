/*
 * Registers the ICloneable interface under its reflected name with an empty description body.
 */
#include "base/ext/cloneable.h"

namespace CommonLang {

CL_INTERFACE_TYPE(ICloneable, "CommonLang.ICloneable") {}

}  // namespace CommonLang
