#pragma once

// ErrorCodeLogs: turns a server result code into a floating warning for the
// player, by the language text the script layer assigns to the code
// (ConfigToolsHooks::GetErrorCodeLanguage). A code with no text shows nothing
// and writes one log line instead: an info line for a failed venture
// battle verification (701812010), an error line for any other code.
//
// Every namespace's codes take the same way, the directory's included: a
// directory code with a text is shown like the others.
//
// Threading: main thread (FloatText).

#include <cstdint>
#include <memory>

#include "protocol/dirpb/error_code.pb.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/impb/error_code.pb.h"
#include "protocol/loginpb/error_code.pb.h"

class ErrorCodeLogs {
 public:
  // The one instance, made on first use; it holds no state.
  static const std::shared_ptr<ErrorCodeLogs>& Instance();

  void ShowText(int32_t errorCode) const;
  void ShowErrorCodeTips(gamepb::ErrorCode code) const { ShowText(code); }
  void ShowErrorCode(gamepb::ErrorCode code) const { ShowText(code); }
  void ShowIMErrorCodeTips(impb::ErrorCode code) const { ShowText(code); }
  void ShowLoginErrorCode(loginpb::ErrorCode code) const { ShowText(code); }
  void ShowDirErrorCode(dirpb::ErrorCode code) const { ShowText(code); }
};
