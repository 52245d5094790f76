#pragma once

// The client library's described types: the room and battle-server
// message sets (RoomService.Net.BsServer, RoomService.Net.BsClient,
// RoomData.Net.BotRunner). Programs and test binaries call
// RegisterZoneClientTypes after RegisterZoneTypes and before the game's
// factory is installed (which numbers every message class of the loaded
// modules); a second call does nothing.

#include "base/binding/type_registry.h"

namespace CommonAIClient {

void RegisterZoneClientTypes(CommonLang::TypeRegistry& registry);

}  // namespace CommonAIClient
