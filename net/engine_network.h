#pragma once

// Engine::Network: the game connection's connect, disconnect and
// connect-failure notices for the script layer, which installs one
// delegate for each (static properties of Engine.Network; an unset one is
// skipped). The connection raises the notices on its reader thread
// (Post); they are queued and the delegates are called on the main thread
// from ServerMain's frame (Dispatch), in the order raised:
// - Connected: the socket is connected and the bridges have its stream;
// - Disconnected: an open connection ended without the client asking (the
//   server closed it, a read or write failed, the heartbeat timed out);
// - ConnectFailed: a connect attempt ended without a connection.
//
// Threading: Post on any thread; Dispatch and the delegates on the main
// thread. At most kMaxQueued notices wait; older ones are dropped first.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "game_utils/ports/hook_slot.h"

namespace Engine {

class Network {
 public:
  Network() = delete;

  using OnConnectedDelegate = std::function<void()>;
  using OnDisconnectedDelegate = std::function<void()>;
  using OnConnectFailedDelegate = std::function<void()>;

  enum class Notice : int32_t { Connected = 0, Disconnected = 1, ConnectFailed = 2 };

  static constexpr size_t kMaxQueued = 64;

  static inline GameUtils::HookSlot<OnConnectedDelegate> OnConnected;
  static inline GameUtils::HookSlot<OnDisconnectedDelegate> OnDisconnected;
  static inline GameUtils::HookSlot<OnConnectFailedDelegate> OnConnectFailed;

  // Queues `notice`; nothing while no delegate is installed.
  static void Post(Notice notice);
  // Calls the delegates of the notices queued so far, oldest first. A
  // notice posted meanwhile waits for the next call.
  static void Dispatch();
  // Notices waiting (tests and tools).
  static size_t Queued();
  // Drops the waiting notices.
  static void ClearQueued();
};

}  // namespace Engine
