#pragma once

// The frame's ports served by the real login state: the account port
// (account, server and player ids, server names from the directory, the
// re-login of the reconnect through GameAccount::ReLoginGameServer) and
// the account's part of the connection's neighbour port.

#include <functional>
#include <memory>

class IAccountPort;
class INetNeighbourPort;

std::shared_ptr<IAccountPort> MakeGameAccountPort();

// The connection's neighbours as far as the account holds them: the data
// centre's reset on the return to login (which also forgets the battle
// report host) and the full-server flag of a refused entry; the chat
// store's close runs `chatOuter` (the composition root gives the chat
// core's Outer; none: nothing). Every other step does what the port's
// default does.
std::shared_ptr<INetNeighbourPort> MakeAccountNetNeighbourPort(std::function<void()> chatOuter = {});
