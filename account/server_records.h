#pragma once

// The records of the server directory: a game server's entry in the
// server list, an address and the addresses of one game server.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/game_setting.h"

namespace DataCenter {

// A host and port as the directory files give them.
struct ServerAddress {
  std::string ip;
  int32_t port = 0;

  friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// One entry of the server list.
struct ClientServerInfo {
  int32_t sid = 0;
  int32_t classID = 0;
  std::string serverName;
  // The URL of the server's address file.
  std::string serverUrl;
};

// The addresses of one game server, from its address file. imAddress is
// never filled (the file has no chat entry).
struct ClientServerAddress {
  ServerAddress imAddress;
  ServerAddress gameAddress;
  ServerAddress battleReportAddress;

  // "{scheme}://{ip}:{port}/" of the battle-report server; the scheme
  // follows GameSetting::UseHttps, as the token goes there.
  std::string GetBattleReportUrl() const {
    return std::string(GameSetting::UseHttps ? "https" : "http") + "://" + battleReportAddress.ip + ":" + std::to_string(battleReportAddress.port) + "/";
  }
  // "game ip:port battle ip:port", for the log.
  std::string ToString() const {
    return "game " + gameAddress.ip + ":" + std::to_string(gameAddress.port) + " battleReport " +
           battleReportAddress.ip + ":" + std::to_string(battleReportAddress.port);
  }
};

using ClientServerAddressPtr = std::shared_ptr<ClientServerAddress>;

}  // namespace DataCenter
