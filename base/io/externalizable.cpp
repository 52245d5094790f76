/*
 * Defines the type entry of IExternalizable, with an empty body.
 */
#include "base/io/externalizable.h"

#include "base/binding/type_builder.h"

namespace CommonLang {

CL_INTERFACE_TYPE(IExternalizable, "CommonLang.IExternalizable") {}

}  // namespace CommonLang
