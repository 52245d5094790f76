#pragma once

// ServerMain: the single entry point of the game connection, an engine
// component of the first scene. Created, it becomes the instance, has
// NetHelper install its state receiver and makes the three message bridges
// ("loginpb", "gamepb" with the heartbeat, "impb"). Each frame it pumps
// the login, game and chat bridges, in that order, then the HTTP channel's
// reply list (ServerMain::Http, server_main_http.h). It owns the current
// ClientSocket (one per connection attempt) and offers the static sends,
// catches and releases of the program and of the script layer, the
// returns to login, the enter-game error hook and pause, resume and quit.
//
// Every new connection and every close resets the game and chat bridges:
// no handler survives from one connection to the next, while messages still
// queued do (kept as specified: a reply left from the old connection may
// meet the new connection's handler of its type).
//
// ClientBlock is the gate of NetHelper: set while the program itself closes
// the connection (CloseNet, Pause, the reconnect's delayed step), cleared
// by a new socket's Connect, by Resume and when the login panel opens.
//
// The statics act on the instance and do nothing without one (a send is
// dropped, a catch is not registered). The frame reaches them through its
// network port: the composition root that puts ServerMain in the first
// scene installs MakeNetPort() with NetPort::Install (`tolvane net` does).
//
// Threading: main thread only, except SendNetStateChanged (any thread) and
// CloseNet on the reconnect route (the thread that raised the loss; the
// bridges lock their lists). ClientBlock and the instance are atomic.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "frame/ports/net_port.h"
#include "net/message_bridge.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class ClientSocket;
class PbRegistry;

namespace Platform::Engine {
class ComponentRegistry;
}

class ServerMain : public Platform::Engine::Behaviour {
 public:
  using NetStateChanged = std::function<void(NetStateEnum state)>;
  using RepCallback = MessageBridge::RepCallback;
  // (success, code): the connect's outcome, on the socket's thread.
  using ConnectCallback = std::function<void(bool success, int32_t code)>;
  // The HTTP message channel; its posts run as routines on the instance.
  class Http;

  static constexpr int32_t PingId = 990000;
  static constexpr int32_t PongId = 990001;

  static inline std::atomic<bool> ClientBlock{false};
  static inline std::atomic<bool> startKick{false};
  // Engine seconds of the Pause that closed a connection; 0 when none.
  static inline float startPauseMS = 0;
  // Run once when the login panel has opened after a return, then cleared.
  static inline std::function<void()> OnBackToLoginFinish;

  ServerMain();
  ~ServerMain() override;

  // Registers the component as "ServerMain".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The live instance, or null.
  static ServerMain* Instance() noexcept { return instance.load(); }

  // Component settings.
  bool hideS2CMsgLog = false;
  bool pullList = false;  // read and set by the script layer only

  MessageBridge& Login() { return *login; }
  MessageBridge& Game() { return *game; }
  MessageBridge& IM() { return *im; }
  std::string Ip() const;
  int32_t Port() const;

  // --- connection ---
  // Closes and forgets the old client, resets the game and chat bridges,
  // stores the address and starts a new ClientSocket.
  void NewGameClient(const std::string& ip, int32_t port, ConnectCallback callback);
  // Connections started so far (NewGameClient calls), made or not.
  int32_t ConnectAttempts() const noexcept { return connectAttempts.load(); }
  bool IsSameConnect(const std::string& ip, int32_t port) const;
  bool IsConnected() const;
  static bool Connecting();
  void CloseConnect();
  static void CloseNet();
  void ResetAll();
  // The id table of "loginpb", "gamepb", "dirpb" or "impb"; null else.
  static const PbRegistry* GetEnumType(const std::string& nameSpace);

  static void SetNetStateChangedDelegate(NetStateChanged receiver);
  static void SendNetStateChanged(NetStateEnum state);

  // --- the program's messages ---
  template <class TRep>
  static void Send(const google::protobuf::Message& request,
                   std::function<bool(const TRep&)> handler = {}) {
    if (ServerMain* s = Instance()) s->game->template Send<TRep>(request, std::move(handler));
  }
  // False when the request was dropped (no instance, no connection, a
  // failed write), so the chat core can tell the player.
  template <class TRep>
  static bool SendIM(const google::protobuf::Message& request,
                     std::function<bool(const TRep&)> handler = {}) {
    if (ServerMain* s = Instance()) return s->im->template Send<TRep>(request, std::move(handler));
    return false;
  }
  // The login bridge never has a connection: nothing is sent or kept.
  template <class TRep>
  static void SendLogin(const google::protobuf::Message& request,
                        std::function<bool(const TRep&)> handler = {}) {
    if (ServerMain* s = Instance()) s->login->template Send<TRep>(request, std::move(handler));
  }
  template <class T>
  static void Catch(std::function<void(const T&)> handler, bool isInsertTop = false) {
    if (ServerMain* s = Instance()) s->game->template Catch<T>(std::move(handler), isInsertTop);
  }
  template <class T>
  static void CatchIM(std::function<void(const T&)> handler, bool isInsertTop = false) {
    if (ServerMain* s = Instance()) s->im->template Catch<T>(std::move(handler), isInsertTop);
  }
  template <class T>
  static void CatchLogin(std::function<void(const T&)> handler) {
    if (ServerMain* s = Instance()) s->login->template Catch<T>(std::move(handler), false);
  }
  template <class T>
  static void Release(const std::function<void(const T&)>& handler = {}) {
    if (ServerMain* s = Instance()) s->game->template Release<T>(handler);
  }
  template <class T>
  static void ReleaseLogin(const std::function<void(const T&)>& handler = {}) {
    if (ServerMain* s = Instance()) s->login->template Release<T>(handler);
  }

  // --- the script layer's messages (types by full name) ---
  static void SendByLua(std::shared_ptr<google::protobuf::Message> message,
                        const std::string& repType, RepCallback callback);
  // A persistent entry for `messageType`, appended; null (nothing
  // registered) without an instance or for an unknown type.
  static std::shared_ptr<MessageBridge::MsgPackage> CatchByLua(const std::string& messageType,
                                                               RepCallback callback);
  static void ReleaseByLua(const std::shared_ptr<MessageBridge::MsgPackage>& entry);
  static void ReleaseByLua(const std::string& messageType, const RepCallback& callback);
  // Sends `pingReq` with reply type "gamepb.PingRep" and no reply handler:
  // ping replies never reach a bridge, so one could never run.
  static void SendPing(std::shared_ptr<google::protobuf::Message> pingReq);
  // Stored once as the game bridge's PingCallback; never run.
  static void RegistPing(RepCallback callback);

  // --- leaving the game ---
  static void BackToLogin();
  static void BackToLoginAndAutoLogin(std::function<void()> callback);
  static void BackToLoginBySdkLogined(std::function<void()> callback);
  // Ignored while a kick runs (its callback is dropped).
  static void KickyBackToLogin(std::function<void()> callback);
  static void DoEnterGameError(int32_t errorCode);

  static void Pause();
  static void Resume();
  static void Quit();

  // The frame's network port, delegating to the statics above (its Send
  // answers false, dropping the request, while no connection is up).
  static std::shared_ptr<INetPort> MakeNetPort();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::atomic<int32_t> connectAttempts{0};
  Platform::Engine::Routine ReadyBackToLogin();

  static inline std::atomic<ServerMain*> instance{nullptr};

  std::shared_ptr<MessageBridge> login;
  std::shared_ptr<MessageBridge> game;
  std::shared_ptr<MessageBridge> im;
  // Takes the client away (null when none) for closing outside the lock.
  std::shared_ptr<ClientSocket> TakeClient();

  // Guards client, ip and port: the reconnect route closes the connection
  // on the thread that raised the loss.
  mutable std::mutex clientLock;
  std::shared_ptr<ClientSocket> client;
  std::string ip;
  int32_t port = 0;
};
