/*
 * Finds an end point from a host name or a URI, and makes wildcard ones for local sockets. The URI
 * form only cuts the text apart: it isolates the authority, splits host from port, fills in a
 * default port from the scheme, then hands both to the host form. That form asks the system
 * resolver, which may block on the network, and takes the first IPv4 or IPv6 address listed.
 */
#include "base/io/ip_util.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

constexpr const char* kBadUri = "Invalid URI: The format of the URI could not be determined.";

struct AddrInfoDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, so each char goes through unsigned
  // char first.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int32_t DefaultPort(std::string_view scheme) {
  const std::string s = Lower(scheme);
  if (s == "http" || s == "ws") return 80;
  if (s == "https" || s == "wss") return 443;
  if (s == "ftp") return 21;
  // Marks a scheme without a default port; ToEndPoint rejects it unless the URI names a port
  // itself.
  return -1;
}

}  // namespace

IPEndPoint IPUtil::ToEndPoint(const Str& host, int32_t port) {
  if (host.IsNull()) throw ArgumentNullException("hostNameOrAddress");
  if (port < 0 || port > 0xFFFF) throw ArgumentOutOfRangeException("port");
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  // Owned before rc is tested, so each exit below, by return or exception, frees the list.
  std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
  if (rc != 0)
    throw IOException("No such host is known: " + host.str() + " (" + gai_strerror(rc) + ")");
  for (const addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
    if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
    sockaddr_storage storage{};
    std::memcpy(&storage, a->ai_addr, std::min<size_t>(a->ai_addrlen, sizeof storage));
    const IPEndPoint address = IPEndPoint::FromSockAddr(storage);
    // The lookup named no service, so the entry carries no useful port and the caller's is put in.
    return IPEndPoint(address.Family(), address.AddressBytes(), port, address.ScopeId());
  }
  throw IOException("No address is known for host: " + host.str());
}

IPEndPoint IPUtil::ToEndPoint(const Str& uri) {
  if (uri.IsNull()) throw ArgumentNullException("uri");
  std::string_view text = uri.view();
  const size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) throw FormatException(kBadUri);
  const std::string_view scheme = text.substr(0, schemeEnd);
  std::string_view authority = text.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Drops user information before the host; the last @ decides, so an earlier one counts as part
  // of it.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);

  std::string_view host;
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos)
      throw FormatException("Invalid URI: The hostname could not be parsed.");
    // For [::1]:9000 close is 4, so host becomes ::1 and rest becomes :9000.
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':')
        throw FormatException("Invalid URI: The hostname could not be parsed.");
      portText = rest.substr(1);
    }
  } else {
    const size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  if (host.empty()) throw FormatException("Invalid URI: The hostname could not be parsed.");

  int32_t port = DefaultPort(scheme);
  // An empty port text, as after a bare trailing colon, keeps the scheme's default.
  if (!portText.empty()) {
    // Five digits at most keep the value below at 99999 or less, well inside int32_t; 65536 to
    // 99999 then fail the range check.
    if (portText.size() > 5) throw FormatException("Invalid URI: Invalid port specified.");
    port = 0;
    for (const char c : portText) {
      if (c < '0' || c > '9') throw FormatException("Invalid URI: Invalid port specified.");
      port = port * 10 + (c - '0');
    }
    if (port > 0xFFFF) throw FormatException("Invalid URI: Invalid port specified.");
  }
  if (port < 0) throw ArgumentOutOfRangeException("port");
  return ToEndPoint(Str(host), port);
}

IPEndPoint IPUtil::CreateLocalConnectorEndPoint() {
  return CreateLocalListenEndPoint(0);
}

IPEndPoint IPUtil::CreateLocalListenEndPoint(int32_t port) {
  static constexpr uint8_t kAny[16] = {};
  // Sixteen zero bytes are the IPv6 wildcard address ::. With port 0, as
  // CreateLocalConnectorEndPoint passes, a bind lets the system pick a free port.
  return IPEndPoint(AddressFamily::InterNetworkV6, kAny, port);
}

}  // namespace CommonLang
