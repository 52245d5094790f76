#include "chat/client/chat_client_ports.h"

#include "account/ports/chat_login_port.h"
#include "frame/ports/chat_port.h"

std::shared_ptr<IChatPort> MakeChatClientChatPort() { return std::make_shared<IChatPort>(); }

std::shared_ptr<IChatLoginPort> MakeChatClientLoginPort() { return std::make_shared<IChatLoginPort>(); }

void MakeChatClientPorts() {}
