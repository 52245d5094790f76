/*
 * Holds the game connection in one slot and forwards Get and Install to it; with nothing
 * installed, callers get a connection that drops everything.
 */
#include "frame/ports/net_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

// Overrides just the pure virtual calls; Pause, Resume, Quit and the rest keep INetPort's empty
// bodies.
class NoConnectionNetPort final : public INetPort {
 public:
  bool Send(const google::protobuf::Message&, const google::protobuf::Message&,
            ReplyHandler) override {
    return false;
  }
  // The callback is dropped unrun, so nothing may wait on it here.
  void KickyBackToLogin(std::function<void()>) override {}
  void BackToLoginBySdkLogined(std::function<void()>) override {}
  void SendNetStateChanged(NetStateEnum) override {}
};

FramePorts::PortSlot<INetPort>& TheNetPortSlot() {
  static FramePorts::PortSlot<INetPort> slot(std::make_shared<NoConnectionNetPort>());
  return slot;
}

}  // namespace

const char* NetStateName(NetStateEnum state) noexcept {
  switch (state) {
    case NetStateEnum::CONNECT_SUCCESS: return "CONNECT_SUCCESS";
    case NetStateEnum::SOCKET_CONNECT_ERROR: return "SOCKET_CONNECT_ERROR";
    case NetStateEnum::CONNECT_LOST: return "CONNECT_LOST";
    case NetStateEnum::CONNECT_TRY_MORE: return "CONNECT_TRY_MORE";
    case NetStateEnum::HTTP_CONNECT_ERROR: return "HTTP_CONNECT_ERROR";
    case NetStateEnum::CONNECT_MY_ERROR: return "CONNECT_MY_ERROR";
    case NetStateEnum::CONNECT_TRY: return "CONNECT_TRY";
    case NetStateEnum::CONNECT_STOP: return "CONNECT_STOP";
  }
  // Reached only by a value outside the enumerators, such as a cast 0 or 9.
  return "";
}

std::shared_ptr<INetPort> NetPort::Get() { return TheNetPortSlot().Get(); }

void NetPort::Install(std::shared_ptr<INetPort> port) { TheNetPortSlot().Install(std::move(port)); }
