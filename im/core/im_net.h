#pragma once

// IMNet: the static entry every chat request and push handler goes
// through. Chat has no connection of its own; requests, replies and pushes
// travel as "impb" messages on the game connection.
//
// Threading: as ServerMain's chat bridge (main thread; the bridge locks its
// lists).

#include <cstdint>
#include <functional>
#include <utility>

#include <google/protobuf/message.h>

#include "base/lang/str.h"
#include "net/server_main.h"

class IMNet {
 public:
  IMNet() = delete;

  // Writes `request` on the game connection and registers `callback` (true
  // when done with the reply) for the next received TRep. False when the
  // frame was dropped: no connection, or a failed write.
  template <class TRep>
  static bool SendBySocket(const google::protobuf::Message& request,
                           std::function<bool(const TRep&)> callback = {}) {
    return ServerMain::SendIM<TRep>(request, std::move(callback));
  }
  // Registers a persistent handler for pushes of T, after the existing ones.
  template <class T>
  static void CatchBySocket(std::function<void(const T&)> callback) {
    ServerMain::CatchIM<T>(std::move(callback), false);
  }

  // These do nothing: the chat rides on the game connection. `callback` is
  // never called.
  static void ConnectionIM(const CommonLang::Str& ipAddress, int32_t port, std::function<void()> callback);
  static void CloseIMConnection();
  static void HttpRequest();
};
