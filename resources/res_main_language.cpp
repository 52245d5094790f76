#include "resources/res_main.h"
// The language and the local tables of the resource boot.

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "frame/ports/ui_shell_port.h"
#include "net/server_main.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "resources/ports/local_tables_port.h"

namespace Resource {
namespace {

using Platform::Engine::EngineLog;

struct ResLangListeners {
  std::vector<std::pair<int64_t, ResMain::ChangeLanguageHandler>> handlers;
  int64_t nextToken = 1;
};

ResLangListeners& TheResLangListeners() {
  static ResLangListeners listeners;
  return listeners;
}

// The choice still takes effect for this run when the store cannot keep it.
void ResLangSavePreference(LanguageType value) {
  try {
    Platform::Device::CurrentPreferences().SetString("Language", LanguageTypeName(value));
  } catch (const CommonLang::Exception& e) {
    EngineLog::Error("The language preference was not saved: " + e.Message());
  }
}

}  // namespace

CommonLang::Str ResMain::LocalLanguage(int32_t languageId) {
  if (std::optional<CommonLang::Str> value = LocalTablesPort::Get().FindLocalLanguage(languageId)) return *value;
  EngineLog::Warning("Language ID " + std::to_string(languageId) + " not found in local language dictionary.");
  return CommonLang::Str();
}

void ResMain::LoadLocalConfig() { LocalTablesPort::Get().LoadLocalConfig(); }

int64_t ResMain::AddChangeLanguageListener(ChangeLanguageHandler handler) {
  ResLangListeners& listeners = TheResLangListeners();
  const int64_t token = listeners.nextToken++;
  listeners.handlers.emplace_back(token, std::move(handler));
  return token;
}

void ResMain::RemoveChangeLanguageListener(int64_t token) {
  std::erase_if(TheResLangListeners().handlers, [token](const auto& entry) { return entry.first == token; });
}

void ResMain::ClearChangeLanguageListeners() { TheResLangListeners().handlers.clear(); }

void ResMain::RemoveChangeLanguageListeners(const std::function<bool(const ChangeLanguageHandler&)>& match) {
  std::erase_if(TheResLangListeners().handlers, [&match](const auto& entry) { return match(entry.second); });
}

std::string ResMain::ParseSuffix(LanguageType type) const {
  switch (type) {
    case LanguageType::CN: return "CN";
    case LanguageType::CN_HK: return "CN-HK";
    case LanguageType::EN: return "EN";
  }
  return std::string();
}

void ResMain::SetLanguageType(LanguageType value) {
  ResLangSavePreference(value);
  if (value == language) return;
  language = value;
  LanguageSuffix = ParseSuffix(value);
  GetUiShell()->CreatePanelWaitingUI();
  LoadLocalConfig();
  // A copy: a listener may add or remove listeners. One that fails must not
  // keep the others, or the return to login, from running: the overlay
  // would never close.
  const auto handlers = TheResLangListeners().handlers;
  for (const auto& [token, handler] : handlers) {
    if (!handler) continue;
    try {
      handler();
    } catch (const std::exception&) {
      EngineLog::CurrentException("ResMain.OnChangeLanguage");
    }
  }
  ServerMain::BackToLoginAndAutoLogin([] { GetUiShell()->ClosePanelWaitingUI(); });
}

void ResMain::InitLanguage(const std::string& languageText) {
  language = ToLanguageType(CommonLang::Str(languageText));
  LanguageSuffix = ParseSuffix(language);
  LoadLocalConfig();
}

}  // namespace Resource
