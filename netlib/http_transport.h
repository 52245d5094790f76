#pragma once

// What both HTTP clients share: an absolute http/https address, a
// blocking TCP connection with send and receive time-outs, an optional TLS
// layer over it, gzip inflation with a size cap, and the size caps on what
// a server may make a client hold.
//
// Streams are used by one thread at a time. Failures throw: SocketException
// for the operating system's socket errors (and a receive time-out),
// TlsException for a refused handshake or certificate, IOException for
// oversized or malformed data.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/io/stream.h"
#include "base/lang/exceptions.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace CommonLang {
class MemoryStream;
}

namespace CommonNetWork {

// Binds `ssl` to the connected socket `fd` (not taken over) through a
// socket BIO that writes with MSG_NOSIGNAL, so a peer that has gone away
// fails the write instead of raising SIGPIPE in the process.
void SetTlsSocket(SSL* ssl, int fd);


// What a server may make a client hold before it gives up.
inline constexpr int32_t kHttpMaxHeadBytes = 64 * 1024;
inline constexpr int32_t kHttpMaxChunkBytes = 16 * 1024 * 1024;
inline constexpr int32_t kHttpMaxBodyBytes = 16 * 1024 * 1024;
inline constexpr int32_t kHttpMaxInflatedBytes = 64 * 1024 * 1024;
// Redirects followed in one exchange before it fails.
inline constexpr int32_t kHttpMaxRedirects = 10;

// An absolute http or https address. Parse keeps any scheme (the clients
// refuse the ones they do not speak); a missing port is the scheme's.
struct HttpUri {
  std::string Scheme;  // lower case
  std::string Host;
  int32_t Port = 0;
  std::string Path = "/";  // absolute path, no query
  std::string Query;       // with its leading "?", or empty

  // Throws ArgumentException("Invalid URI: ...", "uriString") when `text`
  // is not absolute.
  static HttpUri Parse(std::string_view text);
  // `location` against this address: absolute (its scheme first) as is,
  // "//h/x" on this scheme, "/x" on this host, "x" beside this path; a
  // fragment is dropped.
  HttpUri Resolve(std::string_view location) const;
  std::string PathAndQuery() const { return Path + Query; }
  std::string AbsoluteUri() const;
  bool IsDefaultPort() const;
};

class SocketException : public CommonLang::IOException {
 public:
  SocketException(int32_t errorCode, std::string errorName, std::string message)
      : IOException(std::move(message)), mErrorCode(errorCode), mErrorName(std::move(errorName)) {}
  int32_t ErrorCode() const noexcept { return mErrorCode; }
  // A symbolic name: "ConnectionRefused", "TimedOut", "HostNotFound", ...
  const std::string& ErrorName() const noexcept { return mErrorName; }
  const char* KindName() const noexcept override { return "SocketException"; }

 private:
  int32_t mErrorCode;
  std::string mErrorName;
};

// Throws the SocketException of the errno value `code` (a would-block
// code counts as a time-out), named as above.
[[noreturn]] void ThrowSocketException(int code);

CL_DECLARE_EXCEPTION(TlsException, CommonLang::IOException, "The TLS handshake failed.");

// A client certificate and its key, PEM files. Offered only when a caller
// sets one, and then exactly this one.
struct ClientCertificate {
  std::string CertificateFile;
  std::string PrivateKeyFile;
};

enum class TlsVersion { Tls12, Tls13 };

struct TlsOptions {
  // The lowest version allowed; never below TLS 1.2.
  TlsVersion MinVersion = TlsVersion::Tls12;
  std::optional<ClientCertificate> Certificate;
  // When set, decides on the server's certificate; `platformOk` is the
  // verdict of the system CA store and the host-name check.
  std::function<bool(bool platformOk, const std::string& host)> ServerCheck;
  // Extra trusted CA file (PEM) beside the system store; tests use it.
  std::string ExtraCaFile;
};

// A connected TCP socket, optionally with TLS over it. Read returns 0 when
// the peer closed; a receive time-out throws SocketException "TimedOut".
class NetStream : public CommonLang::Stream {
 public:
  // Resolves `host` and connects, with send and receive time-outs of
  // `timeoutMs`; a connect that takes longer fails as "TimedOut".
  static std::unique_ptr<NetStream> Connect(const std::string& host, int32_t port,
                                            int32_t timeoutMs, bool ipv4Only);
  ~NetStream() override;

  // The TLS handshake as a client for `host`; throws TlsException.
  void StartTls(const std::string& host, const TlsOptions& options);
  bool IsTls() const { return mSsl != nullptr; }

  bool CanRead() const override { return mFd >= 0; }
  bool CanWrite() const override { return mFd >= 0; }
  bool CanSeek() const override { return false; }
  int64_t Length() const override;
  int64_t Position() const override;
  void SetPosition(int64_t) override;
  void SetLength(int64_t) override;
  int32_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<const uint8_t> buffer) override;
  // Shuts the socket down both ways and closes it; idempotent.
  void Close() override;

 private:
  explicit NetStream(int fd) : mFd(fd) {}
  int mFd;
  SSL_CTX* mCtx = nullptr;
  SSL* mSsl = nullptr;
};

// Inflates a whole gzip buffer; throws IOException on data that is not
// gzip, a truncated member, or more than `maxBytes` of output.
std::vector<uint8_t> InflateGzip(std::span<const uint8_t> data,
                                 int32_t maxBytes = kHttpMaxInflatedBytes);
// The same into `out`, which then holds just the page, positioned at 0.
void InflateGzip(std::span<const uint8_t> data, CommonLang::MemoryStream& out,
                 int32_t maxBytes = kHttpMaxInflatedBytes);
// The same for bytes held as text.
std::string InflateGzip(std::string_view data, int32_t maxBytes = kHttpMaxInflatedBytes);

}  // namespace CommonNetWork
