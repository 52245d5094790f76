#pragma once

// NetPort: what the frame calls of the game connection. The network
// subsystem installs the real connection with NetPort::Install; until then
// (and after NetPort::Reset) the default stands for a client that never
// connected: requests are dropped (Send answers false and the reply
// handler never runs), the returns to the login panel and the state
// reports have no one to act on them, and the pause, resume and quit of
// the connection find no socket (nothing to close, no pause moment); there
// is no block on state reports to clear.
//
// Messages are the protocol's; this header names them only by the
// protobuf base class, so the typed Send below is instantiated only where
// the message headers are included.
//
// Threading: main thread only, except SendNetStateChanged, which the
// connection may call from its reader thread.

#include <cstdint>
#include <functional>
#include <memory>

namespace google::protobuf {
class Message;
}

// The connection states that the connection handling acts on.
enum class NetStateEnum : int32_t {
  CONNECT_SUCCESS = 1,
  SOCKET_CONNECT_ERROR = 2,
  CONNECT_LOST = 3,
  CONNECT_TRY_MORE = 4,
  HTTP_CONNECT_ERROR = 5,
  CONNECT_MY_ERROR = 6,
  CONNECT_TRY = 7,
  CONNECT_STOP = 8,
};

// "CONNECT_SUCCESS" ... "CONNECT_STOP"; an empty text for another value.
const char* NetStateName(NetStateEnum state) noexcept;

class INetPort {
 public:
  // Handles one reply of the registered type; true ends the wait.
  using ReplyHandler = std::function<bool(const google::protobuf::Message& reply)>;

  virtual ~INetPort() = default;

  // Sends `request` and runs `onReply` on the main thread with each reply
  // of the type of `replyPrototype` until it returns true. Returns false
  // when there is no open connection: the request is dropped and
  // `onReply` never runs.
  virtual bool Send(const google::protobuf::Message& request,
                    const google::protobuf::Message& replyPrototype, ReplyHandler onReply) = 0;
  // Returns to the login panel (ignored while a return is in progress);
  // `callback` runs once the panel is shown again.
  virtual void KickyBackToLogin(std::function<void()> callback) = 0;
  // Closes the game connection and returns to the login panel with
  // automatic login; `callback` runs once the panel is shown again.
  virtual void BackToLoginBySdkLogined(std::function<void()> callback) = 0;
  // Hands `state` to the connection handling.
  virtual void SendNetStateChanged(NetStateEnum state) = 0;
  // ServerMain::ClientBlock = false: the connection handling acts on state
  // reports again (closing the connection leaves them ignored).
  virtual void ClearClientBlock() {}
  // NetHelper::BackToLogin: clears GameApp::InGame and starts the return
  // to the login panel on the application root.
  virtual void BackToLogin() {}

  // ServerMain::Pause: with the game socket connected, records the pause
  // moment and closes the connection, leaving the handling blocked;
  // otherwise forgets any recorded moment.
  virtual void Pause() {}
  // ServerMain::Resume: only with a pause moment recorded, unblocks the
  // handling, marks it connected and reports CONNECT_LOST (which starts
  // the reconnect), then forgets the moment.
  virtual void Resume() {}
  // ServerMain::Quit: closes the connection. Runs again harmlessly (the
  // quit handling may run several times in one shutdown).
  virtual void Quit() {}
};

class NetPort {
 public:
  // The installed connection, or the default; held by the caller for its
  // call, so a port replaced meanwhile stays alive until the call ends.
  static std::shared_ptr<INetPort> Get();
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<INetPort> port);
  static void Reset() { Install(nullptr); }

  // Send with a typed reply handler. Instantiate only where the headers of
  // both messages are included.
  template <class Reply, class Request>
  static bool Send(const Request& request, std::function<bool(const Reply&)> onReply) {
    return Get()->Send(request, Reply::default_instance(),
                      [onReply = std::move(onReply)](const google::protobuf::Message& reply) {
                        return onReply(static_cast<const Reply&>(reply));
                      });
  }
};
