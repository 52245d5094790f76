#pragma once

// NetHelper: the handling of the game connection's states. ServerMain
// hands it every state (InvokeNetStateChanged, installed by
// RegistNetDelegate); it decides between a reconnect, which the script
// layer carries out through ToReConnectHandler, and the return to the
// login panel, which it runs itself on the application root. It also
// handles a failed enter-game reply and shows the connection-error float.
//
// While ServerMain::ClientBlock is set every state is ignored: the program
// closed the connection itself, so the failures that follow are not a
// loss. A reconnect starts only from Success, so one loss starts one
// reconnect; a return to login starts only outside Block.
//
// The neighbours of the return to login are reached through
// NetNeighbourPort and ChatPort (frame/ports).
//
// Threading: InvokeNetStateChanged, DoReConnect and DoBackLogin run on the
// thread that raised the state (often the socket reader); they change only
// the atomic netState and ClientBlock, close the connection (the bridges
// lock their lists) and queue the rest for the main thread 0.2 s later.
// Everything else is main thread only. The two script hooks are set on the
// main thread before any connection is made.

#include <atomic>
#include <cstdint>
#include <functional>

#include "frame/ports/net_port.h"
#include "platform/engine/routine.h"

class NetHelper {
 public:
  enum class NetState : int32_t { Block = 0, Success = 1, ReConnect = 2 };

  // The script layer's reconnect flow; its answer is not used.
  using HandlerToReConnect = std::function<bool()>;
  // The script layer's step at the start of every return to login.
  using HandlerToBackLogin = std::function<void()>;

  static inline HandlerToReConnect ToReConnectHandler;
  static inline HandlerToBackLogin ToBackLoginHandler;

  // The one handling object, made on first use.
  static NetHelper& Instance();

  std::atomic<NetState> netState{NetState::Block};
  // The return to login with automatic login runs.
  std::atomic<bool> isToLoginView{false};

  // Installs InvokeNetStateChanged as ServerMain's state receiver.
  void RegistNetDelegate();
  // The router; runs on the raising thread.
  void InvokeNetStateChanged(NetStateEnum state);
  void DoReConnect();
  void DoBackLogin();

  // Clears GameApp::InGame and starts the return to login on the
  // application root: no automatic login, no callback. Not guarded: a
  // second call while one runs starts a second routine.
  void BackToLogin();
  // The same with automatic login and `callback`; ignored while such a
  // return runs.
  void BackToLoginAndAutoLogin(std::function<void()> callback);

  // 700000000: the maintenance notice once the login panel is open;
  // 700101020, 700101030, 700200000: a warning float with the code as the
  // language id; 700201200: the server-is-full flag. Every code then raises
  // CONNECT_STOP.
  void DoEnterGameError(int32_t errorCode);

  // Queues on the main thread a warning float with the language text
  // 941010041 for 3 s; `value` is not used.
  static void ShowConnentErrorFloat(int32_t value = 0);

  void ToBlock() { netState = NetState::Block; }
  void ToSuccess() { netState = NetState::Success; }

  // The return-to-login routine itself (see BackToLogin).
  Platform::Engine::Routine ToLoginView(bool autoLogin, std::function<void()> callback);

  // "Block", "Success" or "ReConnect".
  static const char* NetStateName(NetState state) noexcept;

  // For tests: back to Block, not in a return, no script hooks.
  static void ResetForTests();

 private:
  NetHelper() = default;
  void StartToLoginView(bool autoLogin, std::function<void()> callback);
};
