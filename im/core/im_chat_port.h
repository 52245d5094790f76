#pragma once

// The chat core's side of the application frame's chat port: the quit's
// closing steps (IMNet::CloseIMConnection, IMSDKCenter::Destroy). The chat
// login of the reload and the chat component belong to the game-side chat
// client; this port does nothing for them.

#include <memory>

class IChatPort;

std::shared_ptr<IChatPort> MakeIMChatPort();
