#pragma once

// The frame's account port served by the real login state: account,
// server and player ids, server names from the directory, and the
// re-login of the reconnect through GameAccount::ReLoginGameServer.

#include <memory>

class IAccountPort;

std::shared_ptr<IAccountPort> MakeGameAccountPort();
