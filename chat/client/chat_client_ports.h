#pragma once

// The chat client's ports to the frame and the account: the frame's chat
// port (the chat core's closing steps, the reconnect's chat login, adding
// the chat component) and the account's chat-login port that the reload
// after a reconnect waits on. MakeChatClientPorts installs both.
//
// Threading: main thread only.

#include <memory>

class IChatPort;
class IChatLoginPort;

// The frame's chat port: CloseIMConnection and DestroyIMSDKCenter as the
// chat core does them, LoginIMServer through GameIMChat, AddGameIMChat
// adds the component.
std::shared_ptr<IChatPort> MakeChatClientChatPort();
// IsLogin of GameIMChat; also true once the last login has failed, so a
// reload does not wait for a chat that will not come.
std::shared_ptr<IChatLoginPort> MakeChatClientLoginPort();
// Installs both ports.
void MakeChatClientPorts();
