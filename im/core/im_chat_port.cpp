#include "im/core/im_chat_port.h"

#include "frame/ports/chat_port.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"

namespace {

class IMChatPort final : public IChatPort {
 public:
  void CloseIMConnection() override { IMNet::CloseIMConnection(); }
  void DestroyIMSDKCenter() override { IMSDKCenter::Destroy(); }
};

}  // namespace

std::shared_ptr<IChatPort> MakeIMChatPort() { return std::make_shared<IMChatPort>(); }
