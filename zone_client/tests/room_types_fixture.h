#pragma once

// Registers the zone and client library types once per test program, and
// numbers the room messages for the zone codec even when another suite of
// the program numbered the classes before these were registered.

#include <mutex>

#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/zone_types.h"
#include "zone_client/room/bs_server_messages.h"
#include "zone_client/zone_client_types.h"

namespace CommonAIClient {

inline void RegisterRoomTypesForTests() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    RegisterZoneClientTypes(registry);
    auto& ids = CommonAI::Zone::TemplateManager::MessageCodec();
    if (ids.GetTypeID(RoomService::Net::BsServer::EnterRoomRequestC2B::StaticType()) == 0)
      ids.RegistAssembly(registry.Modules());
  });
}

}  // namespace CommonAIClient
