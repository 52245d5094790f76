/*
 * Adds the room and battle-server message types to the caller's registry as one module, with one
 * Add call per message namespace, behind a run-once guard.
 */
#include "zone_client/zone_client_types.h"

#include <mutex>

#include "zone_client/room/bot_runner_messages.h"
#include "zone_client/room/bs_client_messages.h"
#include "zone_client/room/bs_server_messages.h"

namespace CommonAIClient {

void RegisterZoneClientTypes(CommonLang::TypeRegistry& registry) {
  // One flag serves the whole process, not each registry: after a successful call, passing a
  // different registry adds nothing to it.
  static std::once_flag once;
  // Concurrent callers block here until the running registration ends; if it throws, the flag
  // stays unset and the next call tries again.
  std::call_once(once, [&] {
    namespace BsClient = RoomService::Net::BsClient;
    namespace BsServer = RoomService::Net::BsServer;
    namespace BotRunner = RoomData::Net::BotRunner;
    registry.AddModule("CommonAIClient")
        .Add<BsClient::RoomInfo, BsClient::CreateRoomRequestR2B, BsClient::CreateRoomResponseB2R,
             BsClient::PlayerWillConnectRequestR2B, BsClient::PlayerWillConnectResponseB2R,
             BsClient::PlayerEnterRoomNotifyB2R, BsClient::PlayerLeaveBattleNotifyB2R, BsClient::ServerInfoNotifyB2R,
             BsClient::RoomInfoNotifyB2R, BsClient::DestroyRoomNotifyB2R, BsClient::RoomEventNotifyB2R,
             BsClient::RoomEventNotifyR2B, BsClient::KickPlayerR2B>()
        .Add<BsServer::EnterRoomRequestC2B, BsServer::EnterRoomResponseB2C, BsServer::LeaveRoomRequestC2B,
             BsServer::KickedByServerNotifyB2C>()
        .Add<BotRunner::RoomDesc, BotRunner::QueryAllRoomDesc, BotRunner::AllRoomDesc, BotRunner::EchoTextCommand>();
  });
}

}  // namespace CommonAIClient
