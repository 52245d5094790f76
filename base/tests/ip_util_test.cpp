/*
 * Checks how IPUtil builds endpoints for listening, for connecting, and from hosts and URIs, and
 * how IPEndPoint converts to and from socket addresses. Expected results are mostly given in text
 * form, where IPv6 addresses stand in brackets before the port. The hosts are numeric, apart from
 * localhost, so no outside name lookup is involved.
 */
#include "base/io/ip_util.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <vector>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

TEST(IPUtilTest, LocalEndPointsAreTheV6Wildcard) {
  EXPECT_EQ(IPUtil::CreateLocalListenEndPoint(9000).ToString(), "[::]:9000");
  EXPECT_EQ(IPUtil::CreateLocalConnectorEndPoint().ToString(), "[::]:0");
  EXPECT_EQ(IPUtil::CreateLocalConnectorEndPoint().Family(), AddressFamily::InterNetworkV6);
  EXPECT_THROW(IPUtil::CreateLocalListenEndPoint(65536), ArgumentOutOfRangeException);
}

TEST(IPUtilTest, NumericHostsResolveToThemselves) {
  const IPEndPoint v4 = IPUtil::ToEndPoint("127.0.0.1", 80);
  EXPECT_EQ(v4.Family(), AddressFamily::InterNetwork);
  EXPECT_EQ(v4.ToString(), "127.0.0.1:80");
  EXPECT_TRUE(v4.IsLoopback());
  const IPEndPoint v6 = IPUtil::ToEndPoint("::1", 443);
  EXPECT_EQ(v6.ToString(), "[::1]:443");
  EXPECT_TRUE(v6.IsLoopback());
  EXPECT_TRUE(IPUtil::ToEndPoint("localhost", 1).IsLoopback());
}

TEST(IPUtilTest, UriGivesHostAndPort) {
  struct UriCase {
    const char* uri;
    const char* text;
  };
  // A port in the URI wins; otherwise the scheme supplies it, such as 443 for wss. User part, path
  // and query are dropped, and an IPv6 host loses its brackets before it is resolved.
  const std::vector<UriCase> cases = {
      {"tcp://127.0.0.1:7000", "127.0.0.1:7000"},
      {"http://127.0.0.1/index.html", "127.0.0.1:80"},
      {"https://user@127.0.0.1?x=1", "127.0.0.1:443"},
      {"ws://[::1]:8080/chat", "[::1]:8080"},
      {"wss://[::1]", "[::1]:443"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(IPUtil::ToEndPoint(Str(c.uri)).ToString(), c.text);
  }
  EXPECT_THROW(IPUtil::ToEndPoint(Str("127.0.0.1:80")), FormatException);
  EXPECT_THROW(IPUtil::ToEndPoint(Str("tcp://127.0.0.1:9x")), FormatException);
  // An excessive port inside a URI is a format error, whereas the overload taking a separate port
  // reports it as out of range.
  EXPECT_THROW(IPUtil::ToEndPoint(Str("tcp://127.0.0.1:70000")), FormatException);
  EXPECT_THROW(IPUtil::ToEndPoint(Str("tcp://:80")), FormatException);
  EXPECT_THROW(IPUtil::ToEndPoint(Str("tcp://127.0.0.1")),
               ArgumentOutOfRangeException);  // no default port
}

TEST(IPUtilTest, BadHostsAndPortsFail) {
  EXPECT_THROW(IPUtil::ToEndPoint(Str(), 80), ArgumentNullException);
  EXPECT_THROW(IPUtil::ToEndPoint("127.0.0.1", -1), ArgumentOutOfRangeException);
  EXPECT_THROW(IPUtil::ToEndPoint("127.0.0.1", 65536), ArgumentOutOfRangeException);
}

TEST(IPEndPointTest, SocketAddressRoundTrip) {
  const uint8_t bytes[16] = {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const IPEndPoint scoped(AddressFamily::InterNetworkV6, bytes, 5000, 2);
  EXPECT_EQ(scoped.ToString(), "[fe80::1%2]:5000");
  sockaddr_storage storage{};
  scoped.ToSockAddr(storage);
  // The storage carries the address family, so the conversion back needs no other hint.
  EXPECT_EQ(IPEndPoint::FromSockAddr(storage), scoped);
  const uint8_t four[4] = {10, 0, 0, 1};
  // The byte count has to fit the family: four bytes cannot form an IPv6 address.
  EXPECT_THROW(IPEndPoint(AddressFamily::InterNetworkV6, four, 1), ArgumentException);
  EXPECT_EQ(IPEndPoint().ToString(), "0.0.0.0:0");
}

}  // namespace
}  // namespace CommonLang
