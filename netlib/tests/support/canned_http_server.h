#pragma once

// A loopback HTTP server for the client tests: it listens on 127.0.0.1 at
// a free port and answers each connection, one at a time, with canned raw
// bytes (connection i gets reply i; the last reply repeats), recording the
// request it read. In TLS mode it presents a self-signed certificate for
// 127.0.0.1 made at start, which no system store trusts.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace CommonNetWork::Testing {

struct CannedReply {
  std::string Bytes;
  // Bytes per write (0: one write), so that a client sees the reply in pieces.
  size_t WriteChunk = 0;
  // Keeps the connection open after the reply until the client closes it.
  bool KeepOpen = false;
};


// The bytes of testdata/netlib/<name>.
std::string CannedFile(const std::string& name);

// A fresh path under /tmp ending in `suffix`; the caller removes the file.
std::string CannedTempPath(const char* suffix);

// A new EC key and a self-signed certificate with common name `cn` (and,
// for "127.0.0.1", that address as its alternative name), as PEM files.
void CannedMakeCertificate(const std::string& certFile, const std::string& keyFile,
                           const std::string& cn = "127.0.0.1");

class CannedHttpServer {
 public:
  // With `askClientCertificate` (TLS mode) the server asks each client
  // for a certificate and takes any, or none.
  explicit CannedHttpServer(std::vector<CannedReply> replies, bool tls = false,
                            bool askClientCertificate = false);
  ~CannedHttpServer();
  CannedHttpServer(const CannedHttpServer&) = delete;
  CannedHttpServer& operator=(const CannedHttpServer&) = delete;

  int Port() const { return mPort; }
  std::string Url(const std::string& path = "/") const;
  // The requests read so far, head and body, in arrival order.
  std::vector<std::string> Requests() const;
  // Waits until `count` connections have been served or the server stops.
  void WaitServed(int count) const;
  // Per TLS connection: the common name of the client's certificate, or
  // empty when it offered none.
  std::vector<std::string> ClientCertificateNames() const;
  // TLS mode: the PEM file of the server's certificate.
  const std::string& CertificateFile() const { return mCertFile; }
  void Stop();

 private:
  void Run();
  void Serve(int fd, const CannedReply& reply);

  std::vector<CannedReply> mReplies;
  bool mTls;
  int mListen = -1;
  int mPort = 0;
  std::string mCertFile;
  std::string mKeyFile;
  void* mCtx = nullptr;
  std::atomic<bool> mStopping{false};
  std::atomic<int> mCurrent{-1};
  mutable std::mutex mLock;
  std::vector<std::string> mRequests;
  std::vector<std::string> mClientNames;
  std::atomic<int> mServed{0};
  std::thread mThread;
};

}  // namespace CommonNetWork::Testing
