/*
 * ShowText asks the script hook for a language id and takes one of two paths: a positive id
 * becomes floating text, zero or below ends in a log line.
 */
#include "net/error_code_logs.h"

#include <string>

#include "base/lang/str.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"

const std::shared_ptr<ErrorCodeLogs>& ErrorCodeLogs::Instance() {
  // A function-local static is initialised once even when first calls race.
  static const std::shared_ptr<ErrorCodeLogs> instance = std::make_shared<ErrorCodeLogs>();
  return instance;
}

void ErrorCodeLogs::ShowText(int32_t errorCode) const {
  const int32_t language = ConfigToolsHooks::GetErrorCodeLanguage(errorCode);
  if (language > 0) {
    FloatText::Show(language, CommonLang::Str(), 1.0f, "Warning");
    return;
  }
  if (errorCode == gamepb::Venture_BattleVerifyFailed) {
    Fun::OutputLog(1, std::string(" >>> ErrorCode.Venture_BattleVerifyFailed"));
  } else {
    Fun::OutputLog(2, " >>> ErrorCode : " + std::to_string(errorCode));
  }
}
