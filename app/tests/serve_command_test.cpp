// `tolvane serve game --port 0 --json` says its port in a first JSON line
// as soon as it listens, so a client started after reading it can connect
// while it serves; the result follows when it stops.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tolvane_paths.h"

namespace {

std::string ServeTestReadLine(FILE* pipe) {
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF && c != '\n';) line += static_cast<char>(c);
  return line;
}

bool ServeTestConnects(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

TEST(ServeCommandTest, TheJsonPortLineComesWhileTheServerListens) {
  const std::string command = std::string(TOLVANE_PROGRAM) + " serve game --port 0 --seconds 5 --json";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  const nlohmann::json first = nlohmann::json::parse(ServeTestReadLine(pipe), nullptr, false);
  ASSERT_TRUE(first.is_object()) << first.dump();
  EXPECT_EQ(first["listening"], true);
  EXPECT_EQ(first["host"], "127.0.0.1");
  const int port = first.value("port", 0);
  ASSERT_GT(port, 0);
  // The server still listens: the line came before the result.
  EXPECT_TRUE(ServeTestConnects(port));
  const nlohmann::json result = nlohmann::json::parse(ServeTestReadLine(pipe), nullptr, false);
  EXPECT_EQ(::pclose(pipe), 0);
  ASSERT_TRUE(result.is_object());
  EXPECT_EQ(result["port"], port);
  EXPECT_GE(result["connections"].get<int>(), 1);
}

}  // namespace
