#include "chat/client/chat_client_ports.h"

#include <utility>

#include "account/ports/chat_login_port.h"
#include "chat/client/game_im_chat.h"
#include "frame/ports/chat_port.h"
#include "im/core/im_chat_port.h"
#include "platform/engine/scene_object.h"

namespace {

// The chat core's closing steps, with the chat client's login and
// component added.
class ChatClientChatPort final : public IChatPort {
 public:
  explicit ChatClientChatPort(std::shared_ptr<IChatPort> core) : mCore(std::move(core)) {}

  void CloseIMConnection() override { mCore->CloseIMConnection(); }
  void DestroyIMSDKCenter() override { mCore->DestroyIMSDKCenter(); }
  void LoginIMServer() override {
    if (GameIMChat* chat = GameIMChat::Instance()) chat->LoginIMServer(nullptr);
  }
  void AddGameIMChat(Platform::Engine::SceneObject& object) override { object.AddComponent<GameIMChat>(); }

 private:
  std::shared_ptr<IChatPort> mCore;
};

class ChatClientLoginPort final : public IChatLoginPort {
 public:
  // Without the component there is no chat to wait for; a failed login
  // lets the reload go on without chat.
  bool IsLogin() override {
    GameIMChat* chat = GameIMChat::Instance();
    return chat == nullptr || chat->IsLogin || chat->LoginFailed();
  }
};

}  // namespace

std::shared_ptr<IChatPort> MakeChatClientChatPort() { return std::make_shared<ChatClientChatPort>(MakeIMChatPort()); }

std::shared_ptr<IChatLoginPort> MakeChatClientLoginPort() { return std::make_shared<ChatClientLoginPort>(); }

void MakeChatClientPorts() {
  ChatPort::Install(MakeChatClientChatPort());
  ChatLoginPort::Install(MakeChatClientLoginPort());
}
