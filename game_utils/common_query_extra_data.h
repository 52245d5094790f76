#pragma once

// CommonQueryExtraData: what a script hands the query panel besides its
// texts; the panel passes it on to its own script as "ExtraData". A plain
// record made by Fun::CreateQueryExtraData.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

class CommonQueryExtraData : public CommonLang::Object {
  CL_REFLECT(CommonQueryExtraData)
  int64_t finishTime = 0;
  CommonLang::Str showContent;  // null: none
};
