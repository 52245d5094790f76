/*
 * Converts between the system's socket structures and one value that holds family, address, port
 * and scope. The constructor checks the address size and the port range, and FromSockAddr builds
 * through it, so both ways in obey the same rules. Address bytes stay in network order throughout,
 * while the port is kept in host order and swapped only at the socket boundary.
 */
#include "base/io/ip_end_point.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

#include "base/lang/exceptions.h"

namespace CommonLang {

IPEndPoint::IPEndPoint(AddressFamily family, std::span<const uint8_t> address, int32_t port,
                       uint32_t scopeId)
    : mFamily(family), mPort(port), mScopeId(scopeId) {
  const size_t want = family == AddressFamily::InterNetwork ? 4 : 16;
  if (address.size() != want)
    throw ArgumentException("An invalid IP address was specified.", "address");
  if (port < 0 || port > 0xFFFF) throw ArgumentOutOfRangeException("port");
  // For IPv4 the last 12 bytes keep their zero initial value. The defaulted operator== compares
  // all 16, so equality of IPv4 values depends on that, and on the scope id being cleared below.
  std::memcpy(mAddress.data(), address.data(), want);
  if (family == AddressFamily::InterNetwork) mScopeId = 0;
}

IPEndPoint IPEndPoint::FromSockAddr(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    sockaddr_in in{};
    // Copying into a typed local avoids reading the storage through a pointer to another type.
    std::memcpy(&in, &address, sizeof in);
    return IPEndPoint(AddressFamily::InterNetwork,
                      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&in.sin_addr), 4),
                      ntohs(in.sin_port));
  }
  if (address.ss_family == AF_INET6) {
    sockaddr_in6 in6{};
    std::memcpy(&in6, &address, sizeof in6);
    return IPEndPoint(
        AddressFamily::InterNetworkV6,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&in6.sin6_addr), 16),
        ntohs(in6.sin6_port), in6.sin6_scope_id);
  }
  throw ArgumentException("The address family is not supported.", "address");
}

bool IPEndPoint::IsLoopback() const {
  if (mFamily == AddressFamily::InterNetwork) return mAddress[0] == 127;
  static constexpr uint8_t kLoopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return std::memcmp(mAddress.data(), kLoopback6, 16) == 0;
}

int32_t IPEndPoint::ToSockAddr(sockaddr_storage& out) const {
  std::memset(&out, 0, sizeof out);
  if (mFamily == AddressFamily::InterNetwork) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(static_cast<uint16_t>(mPort));
    std::memcpy(&in.sin_addr, mAddress.data(), 4);
    std::memcpy(&out, &in, sizeof in);
    return static_cast<int32_t>(sizeof in);
  }
  sockaddr_in6 in6{};
  in6.sin6_family = AF_INET6;
  in6.sin6_port = htons(static_cast<uint16_t>(mPort));
  in6.sin6_scope_id = mScopeId;
  std::memcpy(&in6.sin6_addr, mAddress.data(), 16);
  std::memcpy(&out, &in6, sizeof in6);
  return static_cast<int32_t>(sizeof in6);
}

Str IPEndPoint::ToString() const {
  char text[INET6_ADDRSTRLEN] = {};
  const int af = mFamily == AddressFamily::InterNetwork ? AF_INET : AF_INET6;
  inet_ntop(af, mAddress.data(), text, sizeof text);
  if (mFamily == AddressFamily::InterNetwork)
    return Str(std::string(text) + ":" + std::to_string(mPort));
  // The brackets part the colons of the address from the one before the port: fe80::1 with scope 2
  // and port 9000 gives [fe80::1%2]:9000.
  std::string out = "[";
  out += text;
  if (mScopeId != 0) out += "%" + std::to_string(mScopeId);
  out += "]:" + std::to_string(mPort);
  return Str(std::move(out));
}

}  // namespace CommonLang
