/*
 * Parses and resolves HTTP addresses, carries bytes over a blocking TCP connection with optional
 * TLS, and inflates gzip data. A NetStream comes from Connect; StartTls, when wanted, follows
 * before any data, and from then on Read and Write go through mSsl instead of the bare descriptor.
 * The time-outs set on the socket in Connect also govern the handshake and later transfers. Socket
 * failures are thrown as SocketException and TLS failures as TlsException. The InflateGzip
 * overloads share one loop and differ in where the output lives.
 */
#include "netlib/http_transport.h"

#include "base/io/memory_stream.h"
#include "netlib/http_text.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace CommonNetWork {

namespace {

std::string HttpSocketErrorName(int code) {
  switch (code) {
    case ECONNREFUSED: return "ConnectionRefused";
    case ETIMEDOUT:
    // A blocking socket reports an expired send or receive time-out as EAGAIN.
    case EAGAIN: return "TimedOut";
    case ECONNRESET: return "ConnectionReset";
    case EPIPE: return "Shutdown";
    case ENETUNREACH: return "NetworkUnreachable";
    case EHOSTUNREACH: return "HostUnreachable";
    default: return "SocketError";
  }
}

// Stands in for the socket BIO's write so that a closed peer gives an error instead of SIGPIPE.
// The retry flag tells OpenSSL that the write may be repeated rather than that the connection
// failed.
int HttpNoSigPipeWrite(BIO* bio, const char* data, int size) {
  int fd = -1;
  BIO_get_fd(bio, &fd);
  // Cleared so that the test below cannot act on a value left by an earlier call.
  errno = 0;
  const ssize_t written = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
  BIO_clear_retry_flags(bio);
  if (written <= 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
  return static_cast<int>(written);
}

// The socket BIO's own methods, but for the write.
const BIO_METHOD* HttpNoSigPipeSocketMethod() {
  // Built once, on first use, and kept for the life of the process. A failed build is remembered
  // as null, and SetTlsSocket then throws.
  static BIO_METHOD* const method = [] {
    const BIO_METHOD* socket = BIO_s_socket();
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR,
                                 "socket, no SIGPIPE");
    if (m == nullptr) return static_cast<BIO_METHOD*>(nullptr);
    BIO_meth_set_write(m, HttpNoSigPipeWrite);
    BIO_meth_set_read(m, BIO_meth_get_read(socket));
    BIO_meth_set_puts(m, BIO_meth_get_puts(socket));
    BIO_meth_set_ctrl(m, BIO_meth_get_ctrl(socket));
    BIO_meth_set_create(m, BIO_meth_get_create(socket));
    BIO_meth_set_destroy(m, BIO_meth_get_destroy(socket));
    return m;
  }();
  return method;
}

}  // namespace

// Gives `ssl` a BIO over `fd`. The descriptor stays the caller's: with BIO_NOCLOSE, freeing the
// SSL does not close it.
void SetTlsSocket(SSL* ssl, int fd) {
  const BIO_METHOD* method = HttpNoSigPipeSocketMethod();
  BIO* bio = method != nullptr ? BIO_new(method) : nullptr;
  if (bio == nullptr) throw TlsException("no socket BIO for TLS");
  BIO_set_fd(bio, fd, BIO_NOCLOSE);
  // The same BIO serves reading and writing; the SSL takes over its one reference and frees it.
  SSL_set_bio(ssl, bio, bio);
}

void ThrowSocketException(int code) {
  // An expired socket time-out arrives as EWOULDBLOCK, so callers see ETIMEDOUT for it.
  if (code == EWOULDBLOCK) code = ETIMEDOUT;
  throw SocketException(code, HttpSocketErrorName(code), std::strerror(code));
}


namespace {

// Takes the oldest queued OpenSSL error, then empties the thread's queue so that the rest do not
// turn up in a later message.
std::string HttpTlsErrorText() {
  unsigned long e = ERR_get_error();
  if (e == 0) return "The TLS handshake failed.";
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  ERR_clear_error();
  return buf;
}

}  // namespace

// Splits the text into scheme, authority and tail, then checks the host and port. With scheme
// HTTPS, authority "u@Box:8443" and tail "/a?b=1#c" the result is scheme https, host box, port
// 8443, path "/a" and query "?b=1".
HttpUri HttpUri::Parse(std::string_view text) {
  HttpUri uri;
  size_t colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0)
    throw CommonLang::ArgumentException("Invalid URI: The format of the URI could not be determined.",
                                        "uriString");
  uri.Scheme = HttpLower(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 3);
  // A query or fragment may follow the host directly: the tail "?x=1" gives path "/" and query
  // "?x=1".
  size_t pathAt = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathAt);
  std::string_view tail = pathAt == std::string_view::npos ? std::string_view() : rest.substr(pathAt);
  // User information, up to the last '@', is dropped and not kept in the result.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority;
  uri.Port = uri.Scheme == "https" ? 443 : 80;
  const bool bracketed = !host.empty() && host.front() == '[';
  if (bracketed) {
    size_t close = host.find(']');
    if (close == std::string_view::npos)
      throw CommonLang::ArgumentException("Invalid URI: The hostname could not be parsed.", "uriString");
    // For "[::1]:8080" the host becomes "::1" and `after` is ":8080", whose leading colon is then
    // found at position 0.
    std::string_view after = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (!after.empty() && after.front() != ':')
      throw CommonLang::ArgumentException("Invalid URI: The hostname could not be parsed.", "uriString");
    authority = after;
  }
  // After a bracketed host everything past its colon is the port.
  const size_t p = bracketed ? (authority.empty() ? std::string_view::npos : 0) : authority.rfind(':');
  if (p != std::string_view::npos) {
    std::string_view port = authority.substr(p + 1);
    if (!bracketed) host = authority.substr(0, p);
    int32_t value = 0;
    // At most five digits, so the sum below cannot pass 99999 and the range test comes before any
    // overflow. A colon with no digits after it is refused.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw CommonLang::ArgumentException("Invalid URI: Invalid port specified.", "uriString");
    for (char c : port) value = value * 10 + (c - '0');
    if (value > 65535) throw CommonLang::ArgumentException("Invalid URI: Invalid port specified.", "uriString");
    uri.Port = value;
  }
  // A host is one name or address: nothing that would read as another
  // part of an address, or of a request line, when written out again.
  const auto foreign = [bracketed](char c) {
    // A colon is allowed just for a bracketed host. An unbracketed "::1" is split at its last
    // colon into host ":" and port 1, and is refused here.
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '[' || c == ']' || c == '\\' ||
           (c == ':' && !bracketed);
  };
  if (host.empty() || std::any_of(host.begin(), host.end(), foreign))
    throw CommonLang::ArgumentException("Invalid URI: The hostname could not be parsed.", "uriString");
  uri.Host = HttpLower(host);
  // Cut before the query is looked for, so a '?' inside the fragment does not start one: "/a#b?c"
  // has no query.
  if (size_t hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
  size_t q = tail.find('?');
  std::string_view path = tail.substr(0, q);
  uri.Path = path.empty() ? "/" : std::string(path);
  // The query keeps its '?', which lets AbsoluteUri append it as it stands.
  if (q != std::string_view::npos) uri.Query = std::string(tail.substr(q));
  return uri;
}

// Turns a location, such as a redirect target, into a full address, filling in what it leaves out
// from this one. The parts taken over are the scheme, or the scheme, host and port, and for a
// relative path also the directory.
HttpUri HttpUri::Resolve(std::string_view location) const {
  // A fragment stays with the client: it never reaches a request line.
  location = location.substr(0, location.find('#'));
  // Absolute only when the scheme comes first: "/next?to=http://x" is a path.
  const size_t scheme = location.find("://");
  if (scheme != std::string_view::npos && location.find_first_of("/?") == scheme + 1) return Parse(location);
  // Names a new host but keeps the current scheme.
  if (location.starts_with("//")) return Parse(Scheme + ":" + std::string(location));
  HttpUri next = *this;
  next.Query.clear();
  std::string_view path = location;
  if (size_t q = path.find('?'); q != std::string_view::npos) {
    next.Query = std::string(path.substr(q));
    path = path.substr(0, q);
  }
  if (path.empty() || path.front() != '/') {
    // Everything after the last slash is replaced: from "/a/b", the location "c?x=1" gives path
    // "/a/c" and query "?x=1".
    std::string base = Path.substr(0, Path.rfind('/') + 1);
    next.Path = base + std::string(path);
  } else {
    next.Path = std::string(path);
  }
  return next;
}

bool HttpUri::IsDefaultPort() const {
  return (Scheme == "http" && Port == 80) || (Scheme == "https" && Port == 443);
}

std::string HttpUri::AbsoluteUri() const {
  // Parse strips the brackets from an IPv6 host; they are put back so that its colons do not read
  // as a port.
  std::string host = Host.find(':') != std::string::npos ? "[" + Host + "]" : Host;
  std::string text = Scheme + "://" + host;
  if (!IsDefaultPort()) text += ":" + std::to_string(Port);
  return text + Path + Query;
}

// Tries the resolved addresses in turn and returns the first that connects; if none does, the last
// failure is thrown. The time-out applies to each address separately and does not cover the name
// lookup, so the call can take longer than `timeoutMs`.
std::unique_ptr<NetStream> NetStream::Connect(const std::string& host, int32_t port,
                                              int32_t timeoutMs, bool ipv4Only) {
  addrinfo hints{};
  hints.ai_family = ipv4Only ? AF_INET : AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0 || found == nullptr)
    throw SocketException(rc, "HostNotFound", std::string("No such host is known: ") + host);
  int lastError = ECONNREFUSED;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      lastError = errno;
      continue;
    }
    timeval tv{};
    // 2500 ms becomes 2 s and 500000 µs. A zero timeval means no time-out at all.
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    // Turns Nagle's algorithm off, so small writes are not held back.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The send time-out bounds the connect too; it ends in EINPROGRESS.
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      freeaddrinfo(found);
      return std::unique_ptr<NetStream>(new NetStream(fd));
    }
    // Read before the close, which may overwrite errno.
    lastError = errno == EINPROGRESS ? ETIMEDOUT : errno;
    ::close(fd);
  }
  freeaddrinfo(found);
  ThrowSocketException(lastError);
}

NetStream::~NetStream() { Close(); }

// Runs the handshake on the connected socket. Call it at most once per stream, before any data,
// because mCtx and mSsl are set without freeing earlier ones. After a throw they stay set until
// Close or the destructor frees them.
void NetStream::StartTls(const std::string& host, const TlsOptions& options) {
  mCtx = SSL_CTX_new(TLS_client_method());
  if (mCtx == nullptr) throw TlsException(HttpTlsErrorText());
  SSL_CTX_set_min_proto_version(mCtx, options.MinVersion == TlsVersion::Tls13 ? TLS1_3_VERSION
                                                                               : TLS1_2_VERSION);
  SSL_CTX_set_default_verify_paths(mCtx);
  // These authorities are added to the platform's; they do not replace them.
  if (!options.ExtraCaFile.empty())
    SSL_CTX_load_verify_locations(mCtx, options.ExtraCaFile.c_str(), nullptr);
  // Only the caller's own certificate is ever offered.
  if (options.Certificate) {
    // The certificate goes first, so that loading the key also checks that the two belong
    // together.
    if (SSL_CTX_use_certificate_chain_file(mCtx, options.Certificate->CertificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(mCtx, options.Certificate->PrivateKeyFile.c_str(),
                                    SSL_FILETYPE_PEM) != 1)
      throw TlsException("The client certificate could not be loaded: " + HttpTlsErrorText());
  }
  mSsl = SSL_new(mCtx);
  if (mSsl == nullptr) throw TlsException(HttpTlsErrorText());
  SetTlsSocket(mSsl, mFd);
  // Just a buffer large enough for either address family; the result of the parse is what counts.
  in6_addr ip{};
  bool literal = inet_pton(AF_INET, host.c_str(), &ip) == 1 || inet_pton(AF_INET6, host.c_str(), &ip) == 1;
  if (literal) {
    // An address is matched against the certificate's IP entries, and no server name is sent,
    // since that extension carries host names.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(mSsl), host.c_str());
  } else {
    SSL_set_tlsext_host_name(mSsl, host.c_str());
    // A wildcard must be a whole label: "*" can stand for one, but "w*" matches nothing.
    SSL_set_hostflags(mSsl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    SSL_set1_host(mSsl, host.c_str());
  }
  // With a caller's check the handshake runs to its end and the verdict is
  // taken after; without one the platform's verdict stops it.
  SSL_set_verify(mSsl, options.ServerCheck ? SSL_VERIFY_NONE : SSL_VERIFY_PEER, nullptr);
  // The error queue belongs to the thread, and an entry left by earlier work could be taken for a
  // failure of this handshake.
  ERR_clear_error();
  if (SSL_connect(mSsl) != 1) {
    // A failed certificate check has a more exact text than the general handshake error, so it is
    // preferred.
    long verify = SSL_get_verify_result(mSsl);
    std::string text = verify != X509_V_OK
                           ? std::string("The remote certificate is invalid: ") +
                                 X509_verify_cert_error_string(verify)
                           : HttpTlsErrorText();
    throw TlsException(text);
  }
  if (options.ServerCheck) {
    X509* peer = SSL_get1_peer_certificate(mSsl);
    // The verify result is X509_V_OK also when the peer sent no certificate, hence the separate
    // null test.
    bool ok = peer != nullptr && SSL_get_verify_result(mSsl) == X509_V_OK;
    X509_free(peer);
    // The check has the last word: it gets the platform's verdict and may accept a certificate
    // that failed it, or reject one that passed.
    if (!options.ServerCheck(ok, host))
      throw TlsException("The remote certificate was rejected by the provided check.");
  }
}

int64_t NetStream::Length() const { throw CommonLang::NotSupportedException(); }
int64_t NetStream::Position() const { throw CommonLang::NotSupportedException(); }
void NetStream::SetPosition(int64_t) { throw CommonLang::NotSupportedException(); }
void NetStream::SetLength(int64_t) { throw CommonLang::NotSupportedException(); }

// Returns as soon as some bytes are there, so the buffer may be partly filled. 0 means the end of
// the stream, or an empty buffer.
int32_t NetStream::Read(std::span<uint8_t> buffer) {
  if (mFd < 0) throw CommonLang::InvalidOperationException("Cannot access a closed stream.");
  if (buffer.empty()) return 0;
  // OpenSSL takes the length as an int, so a single call asks for at most 1 GiB.
  int want = static_cast<int>(std::min<size_t>(buffer.size(), 1 << 30));
  if (mSsl != nullptr) {
    ERR_clear_error();
    int n = SSL_read(mSsl, buffer.data(), want);
    if (n > 0) return n;
    int err = SSL_get_error(mSsl, n);
    if (err == SSL_ERROR_ZERO_RETURN) return 0;
    if (err == SSL_ERROR_SYSCALL) {
      if (errno == 0) return 0;  // peer closed without close_notify
      ThrowSocketException(errno);
    }
    // An expired receive time-out reaches OpenSSL as EAGAIN and comes back as a request to retry;
    // it is reported as a time-out.
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) ThrowSocketException(ETIMEDOUT);
    throw TlsException(HttpTlsErrorText());
  }
  for (;;) {
    ssize_t n = ::recv(mFd, buffer.data(), static_cast<size_t>(want), 0);
    if (n >= 0) return static_cast<int32_t>(n);
    if (errno == EINTR) continue;
    ThrowSocketException(errno);
  }
}

// Returns when the whole buffer has been handed over. If it throws, part of the data may already
// have gone out. The send time-out applies to the single sends, not to the whole call.
void NetStream::Write(std::span<const uint8_t> buffer) {
  if (mFd < 0) throw CommonLang::InvalidOperationException("Cannot access a closed stream.");
  size_t done = 0;
  while (done < buffer.size()) {
    int chunk = static_cast<int>(std::min<size_t>(buffer.size() - done, 1 << 30));
    if (mSsl != nullptr) {
      ERR_clear_error();
      int n = SSL_write(mSsl, buffer.data() + done, chunk);
      if (n <= 0) {
        if (SSL_get_error(mSsl, n) == SSL_ERROR_SYSCALL && errno != 0) ThrowSocketException(errno);
        throw TlsException(HttpTlsErrorText());
      }
      done += static_cast<size_t>(n);
    } else {
      ssize_t n = ::send(mFd, buffer.data() + done, static_cast<size_t>(chunk), MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowSocketException(errno);
      }
      // The kernel may accept less than asked for; the loop goes on from there.
      done += static_cast<size_t>(n);
    }
  }
}

// May be called repeatedly, and the destructor calls it too: a member already released is null or
// -1 and is skipped. Read and Write refuse once mFd is -1.
void NetStream::Close() {
  if (mSsl != nullptr) {
    SSL_free(mSsl);
    mSsl = nullptr;
  }
  if (mCtx != nullptr) {
    SSL_CTX_free(mCtx);
    mCtx = nullptr;
  }
  if (mFd >= 0) {
    ::shutdown(mFd, SHUT_RDWR);
    ::close(mFd);
    mFd = -1;
  }
}

namespace {

// Inflates into a buffer owned by the caller and returns the bytes produced. `grow` must resize
// that buffer, keep what it holds and return its start, which may have moved; the write position
// is therefore recomputed from `used`. Empty input returns 0 without calling `grow`.
template <class Grow>
size_t HttpInflateCore(std::span<const uint8_t> data, int32_t maxBytes, Grow&& grow) {
  if (data.empty()) return 0;
  z_stream z{};
  // 15 selects the largest window, and adding 16 makes zlib accept the gzip format alone.
  if (inflateInit2(&z, 15 + 16) != Z_OK) throw CommonLang::IOException("gzip: inflate init failed");
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  const size_t cap = static_cast<size_t>(maxBytes);
  // Text pages inflate some fourfold; the buffer doubles from there.
  size_t size = std::min(cap, std::max<size_t>(16384, data.size() * 4));
  uint8_t* out = grow(size);
  size_t used = 0;
  int rc = Z_OK;
  for (;;) {
    if (used == size) {
      if (size >= cap) {
        // Full at the cap: only the end of the data may follow.
        uint8_t probe;
        // Output that exactly fills the cap may still have its trailer unread. Room for one extra
        // byte lets inflate reach the end, and if that byte gets written the data is too long.
        z.next_out = &probe;
        z.avail_out = 1;
        rc = inflate(&z, Z_NO_FLUSH);
        if (z.avail_out == 0) {
          inflateEnd(&z);
          throw CommonLang::IOException("gzip: inflated body exceeds " + std::to_string(maxBytes) + " bytes");
        }
        if (rc == Z_STREAM_END && z.avail_in > 0) {
          inflateReset(&z);
          continue;
        }
        break;
      }
      size = std::min(cap, size * 2);
      out = grow(size);
    }
    z.next_out = out + used;
    z.avail_out = static_cast<uInt>(size - used);
    rc = inflate(&z, Z_NO_FLUSH);
    size_t before = used;
    used = size - z.avail_out;
    if (rc == Z_STREAM_END) {
      // Concatenated members follow one another.
      if (z.avail_in == 0) break;
      // Resets the decoder but keeps the input position. Trailing bytes that do not begin another
      // gzip member make the next inflate fail, and so the whole call.
      inflateReset(&z);
      continue;
    }
    if (rc != Z_OK && !(rc == Z_BUF_ERROR && used > before)) break;
    // No input left and nothing produced: the stream is cut short, and looping on would make no
    // progress.
    if (z.avail_in == 0 && used == before) break;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) throw CommonLang::IOException("gzip: the data is not a complete gzip stream");
  return used;
}

}  // namespace

std::vector<uint8_t> InflateGzip(std::span<const uint8_t> data, int32_t maxBytes) {
  std::vector<uint8_t> out;
  // The buffer is resized by the callback while inflating; the outer resize then cuts it down to
  // the bytes produced.
  out.resize(HttpInflateCore(data, maxBytes, [&](size_t size) {
    out.resize(size);
    return out.data();
  }));
  return out;
}

std::string InflateGzip(std::string_view data, int32_t maxBytes) {
  std::string out;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  out.resize(HttpInflateCore(bytes, maxBytes, [&](size_t size) {
    out.resize(size);
    return reinterpret_cast<uint8_t*>(out.data());
  }));
  return out;
}

// Replaces the stream's content. The data is inflated straight into its buffer, whose capacity
// grows as needed.
void InflateGzip(std::span<const uint8_t> data, CommonLang::MemoryStream& out, int32_t maxBytes) {
  out.SetLength(0);
  out.SetPosition(0);
  size_t used = HttpInflateCore(data, maxBytes, [&](size_t size) {
    out.SetCapacity(static_cast<int32_t>(size));
    return out.TakeWrite(0);
  });
  // Claims the bytes already written in place; the position then goes back to 0 so that reading
  // starts at the first one.
  out.TakeWrite(used);
  out.SetPosition(0);
}

}  // namespace CommonNetWork
