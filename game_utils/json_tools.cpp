/*
 * Hands out new ClientJson builders, and turns a text map into JSON by feeding its pairs to a
 * local builder in iteration order.
 */
#include "game_utils/json_tools.h"

#include "base/lang/exceptions.h"

CommonLang::Ref<ClientJson> JsonTools::CreateJson() {
  return CommonLang::New<ClientJson>();
}

CommonLang::Str JsonTools::ToJson(
    const CommonLang::Ref<CommonLang::HashMap<CommonLang::Str, CommonLang::Str>>& infos) {
  if (infos == nullptr) throw CommonLang::ArgumentNullException("infos");
  ClientJson json;
  for (const auto& info : *infos) json.AppendStrValue(info.Key, info.Value);
  return json.Finished().ToJsonString();
}
