#pragma once

// IPEndPoint: an IP address (version 4 or 6) and a port, as a value. Its
// text form is "127.0.0.1:9000" or "[::]:9000" (with "%scope" inside the
// brackets when the address has a scope id).

#include <array>
#include <cstdint>
#include <span>

#include "base/lang/str.h"

struct sockaddr_storage;

namespace CommonLang {

enum class AddressFamily : uint8_t { InterNetwork, InterNetworkV6 };

class IPEndPoint {
 public:
  // 0.0.0.0:0.
  IPEndPoint() = default;
  // `address` holds 4 bytes (InterNetwork) or 16 (InterNetworkV6), network
  // order. Throws ArgumentException for another size and
  // ArgumentOutOfRangeException for a port outside 0..65535.
  IPEndPoint(AddressFamily family, std::span<const uint8_t> address, int32_t port,
             uint32_t scopeId = 0);
  // The end point of a socket address (AF_INET or AF_INET6); throws
  // ArgumentException for any other family.
  static IPEndPoint FromSockAddr(const sockaddr_storage& address);

  AddressFamily Family() const { return mFamily; }
  std::span<const uint8_t> AddressBytes() const {
    return {mAddress.data(), mFamily == AddressFamily::InterNetwork ? size_t{4} : size_t{16}};
  }
  int32_t Port() const { return mPort; }
  uint32_t ScopeId() const { return mScopeId; }
  bool IsLoopback() const;

  // Fills `out` for connect or bind; returns the length used.
  int32_t ToSockAddr(sockaddr_storage& out) const;
  Str ToString() const;

  bool operator==(const IPEndPoint&) const = default;

 private:
  AddressFamily mFamily = AddressFamily::InterNetwork;
  std::array<uint8_t, 16> mAddress{};
  int32_t mPort = 0;
  uint32_t mScopeId = 0;
};

}  // namespace CommonLang
