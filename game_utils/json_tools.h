#pragma once

// JsonTools: the scripts' way to make JSON builders, and a text-to-text
// map written as one JSON object in a single call.
//
// Threading: as ClientJson, one caller at a time per builder.

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "game_utils/client_json.h"

class JsonTools {
 public:
  JsonTools() = delete;

  // Returns a new, open builder.
  static CommonLang::Ref<ClientJson> CreateJson();
  // Returns the object with every pair of `infos` as a text member, in the
  // map's order ("{}" for an empty map). A null value is logged as an
  // unsupported kind and the next member or the closing brace throws
  // CommonLang::InvalidOperationException; a null map throws
  // CommonLang::ArgumentNullException.
  static CommonLang::Str ToJson(
      const CommonLang::Ref<CommonLang::HashMap<CommonLang::Str, CommonLang::Str>>& infos);
};
