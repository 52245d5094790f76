#include "netlib/tests/support/canned_http_server.h"

#include "netlib/http_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tolvane_paths.h"

namespace CommonNetWork::Testing {

std::string CannedTempPath(const char* suffix) {
  char name[] = "/tmp/netlib_canned_XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  std::remove(name);
  return std::string(name) + suffix;
}

void CannedMakeCertificate(const std::string& certFile, const std::string& keyFile, const std::string& cn) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    if (nid == NID_subject_alt_name && cn != "127.0.0.1") continue;
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  X509_sign(cert, key, EVP_sha256());
  FILE* f = std::fopen(certFile.c_str(), "w");
  PEM_write_X509(f, cert);
  std::fclose(f);
  f = std::fopen(keyFile.c_str(), "w");
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);
}

std::string CannedFile(const std::string& name) {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  std::string root = env != nullptr && *env != '\0' ? env : TOLVANE_TESTDATA;
  std::ifstream in(root + "/netlib/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing canned file " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CannedHttpServer::CannedHttpServer(std::vector<CannedReply> replies, bool tls, bool askClientCertificate)
    : mReplies(std::move(replies)), mTls(tls) {
  if (mReplies.empty()) mReplies.push_back({});
  if (mTls) {
    mCertFile = CannedTempPath(".crt");
    mKeyFile = CannedTempPath(".key");
    CannedMakeCertificate(mCertFile, mKeyFile);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(ctx, mCertFile.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(ctx, mKeyFile.c_str(), SSL_FILETYPE_PEM);
    if (askClientCertificate)
      SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 1; });
    mCtx = ctx;
  }
  mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(mListen, 16) != 0)
    throw std::runtime_error("canned server: cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
  mPort = ntohs(addr.sin_port);
  mThread = std::thread([this] { Run(); });
}

CannedHttpServer::~CannedHttpServer() {
  Stop();
  if (mCtx != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(mCtx));
  if (!mCertFile.empty()) std::remove(mCertFile.c_str());
  if (!mKeyFile.empty()) std::remove(mKeyFile.c_str());
}

std::string CannedHttpServer::Url(const std::string& path) const {
  return std::string(mTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort) + path;
}

std::vector<std::string> CannedHttpServer::ClientCertificateNames() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mClientNames;
}

std::vector<std::string> CannedHttpServer::Requests() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mRequests;
}

void CannedHttpServer::WaitServed(int count) const {
  while (mServed.load() < count && !mStopping.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CannedHttpServer::Stop() {
  if (mStopping.exchange(true)) return;
  ::shutdown(mListen, SHUT_RDWR);
  int current = mCurrent.load();
  if (current >= 0) ::shutdown(current, SHUT_RDWR);
  if (mThread.joinable()) mThread.join();
  ::close(mListen);
}

void CannedHttpServer::Run() {
  size_t index = 0;
  while (!mStopping.load()) {
    int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    mCurrent.store(fd);
    Serve(fd, mReplies[std::min(index, mReplies.size() - 1)]);
    ++index;
    mCurrent.store(-1);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    mServed.fetch_add(1);
  }
}

void CannedHttpServer::Serve(int fd, const CannedReply& reply) {
  SSL* ssl = nullptr;
  if (mTls) {
    ssl = SSL_new(static_cast<SSL_CTX*>(mCtx));
    CommonNetWork::SetTlsSocket(ssl, fd);
    if (SSL_accept(ssl) != 1) {  // the client refused us
      SSL_free(ssl);
      return;
    }
    std::string cn;
    if (X509* peer = SSL_get1_peer_certificate(ssl)) {
      char name[256] = {};
      X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, name, sizeof name);
      cn = name;
      X509_free(peer);
    }
    std::lock_guard<std::mutex> guard(mLock);
    mClientNames.push_back(cn);
  }
  auto readSome = [&](char* buf, int size) -> int {
    return ssl != nullptr ? SSL_read(ssl, buf, size) : static_cast<int>(::recv(fd, buf, size, 0));
  };
  auto writeAll = [&](const char* data, size_t size) {
    while (size > 0) {
      int n = ssl != nullptr ? SSL_write(ssl, data, static_cast<int>(size))
                             : static_cast<int>(::send(fd, data, size, MSG_NOSIGNAL));
      if (n <= 0) return;
      data += n;
      size -= static_cast<size_t>(n);
    }
  };
  std::string request;
  char buf[4096];
  size_t headEnd = std::string::npos;
  while (headEnd == std::string::npos) {
    int n = readSome(buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
    headEnd = request.find("\r\n\r\n");
  }
  if (headEnd != std::string::npos) {
    size_t length = 0;
    std::string lower = request.substr(0, headEnd);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
      length = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
    while (request.size() < headEnd + 4 + length) {
      int n = readSome(buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
  }
  {
    std::lock_guard<std::mutex> guard(mLock);
    mRequests.push_back(request);
  }
  size_t step = reply.WriteChunk == 0 ? reply.Bytes.size() : reply.WriteChunk;
  for (size_t at = 0; at < reply.Bytes.size(); at += step)
    writeAll(reply.Bytes.data() + at, std::min(step, reply.Bytes.size() - at));
  if (reply.KeepOpen) {
    while (!mStopping.load() && readSome(buf, sizeof buf) > 0) {
    }
  }
  if (ssl != nullptr) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
}

}  // namespace CommonNetWork::Testing
