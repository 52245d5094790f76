#pragma once

// ChatPort: the chat core's closing steps that the application root's quit
// handling runs, and the chat login that the reload after a reconnect
// repeats. The chat subsystem installs the real ones with
// ChatPort::Install; until then (and after ChatPort::Reset) all do
// nothing: the connection close is an empty stub anyway, and without a
// chat core there is no event thread or store to stop and no chat server
// to log in to.
//
// The closing steps may run several times in one shutdown and must stay
// harmless when repeated.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include "frame/ports/installed_port.h"

namespace Platform::Engine {
class SceneObject;
}

class IChatPort {
 public:
  virtual ~IChatPort() = default;
  // IMNet::CloseIMConnection.
  virtual void CloseIMConnection() {}
  // IMSDKCenter::Destroy: stops the chat event thread, forgets the core
  // and destroys the chat database manager.
  virtual void DestroyIMSDKCenter() {}
  // GameIMChat::LoginIMServer without a callback: logs the player in to
  // the chat server again through the shared game connection.
  virtual void LoginIMServer() {}
  // Adds the chat component (GameIMChat) to `object`; nothing without a
  // chat client.
  virtual void AddGameIMChat(Platform::Engine::SceneObject& /*object*/) {}
};

class ChatPort : public FramePorts::InstalledPort<IChatPort> {};
