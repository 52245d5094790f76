#pragma once

// AccountUiPort: the dialogs the login road opens of the UI layer (the
// maintenance query of a login-server code, the query of a game-server
// code and the one-button tip). The UI subsystem installs the real ones
// with AccountUiPort::Install; until then (and after AccountUiPort::Reset)
// nothing is shown and no action runs, as in a client without a UI.
// Floating warnings go through FloatText (frame/ports/float_text_port.h).
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <cstdint>
#include <functional>
#include <string>

#include "frame/ports/installed_port.h"

class IAccountUiPort {
 public:
  virtual ~IAccountUiPort() = default;
  // UITools::ShowQuery_LoginpbError: the query for a login-server code.
  virtual void ShowQueryLoginpbError(int32_t /*code*/, std::function<void()> /*confirm*/) {}
  // UITools::ShowQuery_GamepbError: the query for a game-server code.
  virtual void ShowQueryGamepbError(int32_t /*code*/, std::function<void()> /*confirm*/,
                                    bool /*hideClose*/) {}
  // UITools::ShowTip: a one-button tip with `title` and the language text
  // `langId`; the button runs `confirm`.
  virtual void ShowTip(const std::string& /*title*/, int32_t /*langId*/,
                       std::function<void()> /*confirm*/) {}
};

class AccountUiPort : public FramePorts::InstalledPort<IAccountUiPort> {};
