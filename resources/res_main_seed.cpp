#include "resources/res_main.h"
// (Not res_main.cpp: the module glob leaves out files ending in _main.cpp.)

#include <algorithm>

namespace Resource {

void ResMain::LoadConfigToLua(const std::string& fileName, const CommonLang::Str& text) {
  if (LoadConfigToLuaHandler) LoadConfigToLuaHandler(fileName, text);
}

ResMain& ResMain::Instance() {
  static ResMain instance;
  return instance;
}

void ResMain::OnConfigLoadSuccess() {
  ++mConfigLoadSuccessCount;
  const auto listeners = mConfigLoadSuccess;
  for (const auto& [token, listener] : listeners) {
    if (listener) listener();
  }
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
