#pragma once

// IPUtil: network end points from a host name, a URI or a port. Name
// resolution is the system resolver's (getaddrinfo); callers may use it
// from any thread.

#include <cstdint>

#include "base/io/ip_end_point.h"
#include "base/lang/str.h"

namespace CommonLang {

class IPUtil {
 public:
  IPUtil() = delete;

  // The end point of the first address `host` resolves to, and `port`.
  // Throws ArgumentNullException for null, IOException when the host does
  // not resolve, ArgumentOutOfRangeException for a port outside 0..65535.
  static IPEndPoint ToEndPoint(const Str& host, int32_t port);
  // The same with the host and port of "scheme://host[:port]/...". Without
  // a port, http and ws take 80, https and wss 443, ftp 21; any other
  // scheme throws ArgumentOutOfRangeException. A text that is no such URI
  // throws FormatException.
  static IPEndPoint ToEndPoint(const Str& uri);
  // [::]:0.
  static IPEndPoint CreateLocalConnectorEndPoint();
  // [::]:port.
  static IPEndPoint CreateLocalListenEndPoint(int32_t port);
};

}  // namespace CommonLang
