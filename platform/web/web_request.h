#pragma once

// The engine's web request: one HTTP GET of a URL, or POST of a raw body
// to it, the answer downloaded into memory. The transfer advances only when Poll runs
// (one non-blocking step, meant once a frame from the main thread), so no
// thread is started and the caller never blocks; a frame-stepped routine
// waits on it with `co_await request->Wait()` or a WaitUntil of its own.
//
// Headers: the request carries no content type and no "Expect" of its own,
// only what the transfer needs (host, accepted types, body length).
// Only http and https addresses are followed; redirects are not.
//
// Time-outs: every time-out given is multiplied by the process-wide scale
// (1 unless a test sets another), read when the request starts. https
// peers are checked against the system's certificates; plain http is
// allowed.
//
// Failure: a connection or time-out failure ends the request with
// Result::ConnectionError, an HTTP status of 400 or more with
// Result::ProtocolError; Error() then holds the text (a refused connection
// reads "Cannot connect to destination host"). Nothing throws after
// construction.
//
// Threading: one thread at a time per request (the main thread in the
// game); requests are independent of each other.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/routine.h"

namespace Platform::Web {

class WebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  // The time-out of a whole transfer, connection included.
  static constexpr float kDefaultTimeoutSeconds = 10.0f;
  // Downloads larger than this fail as ConnectionError.
  static constexpr size_t kMaxDownloadBytes = size_t{64} << 20;

  // A POST of `body` to `url`, started at once (its first step runs here).
  // Throws std::runtime_error when the transfer cannot be set up at all.
  static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body,
                                          float timeoutSeconds = kDefaultTimeoutSeconds);
  // A GET of `url`, started at once; throws as Post does.
  static std::shared_ptr<WebRequest> Get(const std::string& url,
                                         float timeoutSeconds = kDefaultTimeoutSeconds);

  // Sets the factor applied to the time-outs of requests started from now
  // on (any thread). REQUIRES: scale > 0.
  static void SetTimeoutScale(float scale);
  static float TimeoutScale() noexcept;

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // One non-blocking step of the transfer; returns IsDone().
  bool Poll();
  bool IsDone() const noexcept { return mResult != Result::InProgress; }
  Result GetResult() const noexcept { return mResult; }
  // The HTTP status of the answer; 0 without one.
  int64_t ResponseCode() const noexcept { return mResponseCode; }
  // The failure text; empty on success and while in progress.
  const std::string& Error() const noexcept { return mError; }
  // The answer's body.
  const std::string& Downloaded() const noexcept { return mDownload; }
  // The share of the answer's body received so far, 0 to 1: 0 while its
  // length is unknown, 1 once the request has succeeded.
  float DownloadProgress() const noexcept { return mProgress; }
  const std::string& Url() const noexcept { return mUrl; }
  // Ends the transfer at once (idempotent); a request still in progress
  // becomes a ConnectionError "Request aborted".
  void Dispose();

  // An awaitable that polls the request once a frame until it is done;
  // await it named (`auto wait = r->Wait(); co_await wait;`).
  Platform::Engine::WaitUntil Wait();

 private:
  WebRequest() = default;
  // Sets up and starts the transfer; `body` is sent iff `post`.
  static std::shared_ptr<WebRequest> Start(const std::string& url, bool post, std::string body,
                                           float timeoutSeconds);
  void Finish(int curlCode);
  void UpdateProgress();

  struct Handles;
  std::unique_ptr<Handles> mHandles;
  std::string mUrl;
  std::string mBody;
  std::string mDownload;
  std::string mError;
  int64_t mResponseCode = 0;
  float mProgress = 0.0f;
  Result mResult = Result::InProgress;
  bool mTooLarge = false;
  char mErrorBuffer[256] = {};

  friend size_t WebRequestWrite(char* data, size_t size, size_t count, void* self);
};

}  // namespace Platform::Web
