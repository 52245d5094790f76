#include "resources/res_main.h"
// (Not res_main.cpp: the module glob leaves out files ending in _main.cpp.)

#include <algorithm>
#include <utility>

namespace Resource {

void ResMain::LoadConfigToLua(const std::string& fileName, const CommonLang::Str& text) {
  if (LoadConfigToLuaHandler) LoadConfigToLuaHandler(fileName, text);
}

int64_t ResMain::AddConfigLoadSuccessListener(ConfigLoadSuccessListener listener) {
  const int64_t token = mNextListenerToken++;
  mConfigLoadSuccess.emplace_back(token, std::move(listener));
  return token;
}

void ResMain::RemoveConfigLoadSuccessListener(int64_t token) {
  std::erase_if(mConfigLoadSuccess, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace Resource
