/*
 * Runs one HTTP transfer per request on libcurl's multi interface, without a thread of its own.
 * Start configures the handles and makes the first Poll; each further Poll lets curl move what it
 * can, during which WebRequestWrite appends the body, then updates the progress and looks for the
 * completion message. Finish turns that message into result, status and text and releases the
 * handles. Once the result has left InProgress, Poll does nothing more.
 */
#include "platform/web/web_request.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/web/curl_library.h"

namespace Platform::Web {

namespace {

void WebRequestGlobalInit() {
  static std::once_flag once;
  // If the initialisation throws, call_once leaves the flag unset and the next request tries
  // again.
  std::call_once(once, [] {
    if (Curl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw std::runtime_error("web request: curl_global_init failed");
  });
}

// The texts callers match on: the engine's words for the common failures.
std::string WebRequestErrorText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Cannot resolve destination host";
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    default:
      break;
  }
  // Other codes read as curl's general text followed by the detail of this transfer, if there is
  // one, joined by ": ".
  std::string text = Curl().easy_strerror(code);
  if (detail != nullptr && *detail != '\0') text += std::string(": ") + detail;
  return text;
}

std::atomic<float>& WebRequestTimeoutScale() {
  static std::atomic<float> scale{1.0f};
  return scale;
}

}  // namespace

void WebRequest::SetTimeoutScale(float scale) {
  assert(scale > 0.0f && std::isfinite(scale));
  // Where assert is compiled out, a bad factor is ignored and the previous scale stays.
  if (scale > 0.0f && std::isfinite(scale)) WebRequestTimeoutScale().store(scale);
}

float WebRequest::TimeoutScale() noexcept {
  return WebRequestTimeoutScale().load();
}

// Owns the curl objects of one transfer. The easy handle must leave the multi handle before either
// is cleaned up, and the header list goes last because curl uses it without copying it. Null
// members are skipped, so a set-up that throws halfway in Start still releases what it had made.
struct WebRequest::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  bool attached = false;

  ~Handles() {
    if (multi != nullptr && easy != nullptr && attached) Curl().multi_remove_handle(multi, easy);
    if (easy != nullptr) Curl().easy_cleanup(easy);
    if (multi != nullptr) Curl().multi_cleanup(multi);
    if (headers != nullptr) Curl().slist_free_all(headers);
  }
};

// curl calls this from within multi_perform, possibly many times per answer. The size is checked
// before appending, so mDownload never exceeds 64 MiB; a body of exactly that size is accepted.
// mTooLarge lets Finish replace curl's write error with a clearer text.
size_t WebRequestWrite(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const size_t n = size * count;
  if (request->mDownload.size() + n > WebRequest::kMaxDownloadBytes) {
    request->mTooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  request->mDownload.append(data, n);
  return n;
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body,
                                             float timeoutSeconds) {
  return Start(url, true, std::move(body), timeoutSeconds);
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, float timeoutSeconds) {
  return Start(url, false, {}, timeoutSeconds);
}

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, bool post, std::string body,
                                              float timeoutSeconds) {
  WebRequestGlobalInit();
  std::shared_ptr<WebRequest> request(new WebRequest());
  request->mUrl = url;
  request->mBody = std::move(body);
  auto h = std::make_unique<Handles>();
  h->easy = Curl().easy_init();
  h->multi = Curl().multi_init();
  if (h->easy == nullptr || h->multi == nullptr)
    throw std::runtime_error("web request: cannot create a transfer");

  const double scaled = static_cast<double>(timeoutSeconds) * static_cast<double>(TimeoutScale());
  // The default 10 s at scale 0.02 becomes 200 ms. The lower bound of 1 matters because curl takes
  // 0 as no time-out at all; the upper bound keeps the value within the range of long.
  const long timeoutMs = std::max(1L, std::lround(std::min(scaled * 1000.0, 1.0e9)));
  CURL* e = h->easy;
  Curl().easy_setopt(e, CURLOPT_URL, request->mUrl.c_str());
  if (post) {
    // A raw upload: curl's form content type and its 100-continue
    // handshake are removed, so the server sees exactly the body.
    h->headers = Curl().slist_append(h->headers, "Content-Type:");
    h->headers = Curl().slist_append(h->headers, "Expect:");
    Curl().easy_setopt(e, CURLOPT_POST, 1L);
    // curl keeps this pointer and does not copy the body, so mBody must stay unchanged while the
    // transfer runs.
    Curl().easy_setopt(e, CURLOPT_POSTFIELDS, request->mBody.data());
    Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->mBody.size()));
    Curl().easy_setopt(e, CURLOPT_HTTPHEADER, h->headers);
  } else {
    Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  // Keeps curl from using signals, which would affect the whole process and do not suit use from
  // several threads.
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect answer is handed back as it is: Finish treats every status under 400 as Success, so
  // a 302 ends that way.
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // Loopback never goes through a proxy named in the environment.
  Curl().easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestWrite);
  // A bare pointer is enough here: the request lives on the heap and cannot be copied, so its
  // address stays the same.
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, request.get());
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, request->mErrorBuffer);
  if (Curl().multi_add_handle(h->multi, e) != CURLM_OK)
    throw std::runtime_error("web request: cannot start a transfer");
  h->attached = true;
  // Has to come before the Poll below, which returns at once when there are no handles.
  request->mHandles = std::move(h);
  request->Poll();
  return request;
}

WebRequest::~WebRequest() = default;

bool WebRequest::Poll() {
  if (IsDone() || mHandles == nullptr) return IsDone();
  int running = 0;
  const CURLMcode mc = Curl().multi_perform(mHandles->multi, &running);
  if (mc != CURLM_OK) {
    mResult = Result::ConnectionError;
    mError = Curl().multi_strerror(mc);
    mHandles.reset();
    return true;
  }
  // Must run before Finish, which releases the handles it reads from.
  UpdateProgress();
  int left = 0;
  while (CURLMsg* msg = Curl().multi_info_read(mHandles->multi, &left)) {
    if (msg->msg == CURLMSG_DONE) {
      Finish(static_cast<int>(msg->data.result));
      // Finish has reset mHandles, so evaluating the loop condition again would dereference null.
      break;
    }
  }
  return IsDone();
}

void WebRequest::Finish(int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  // Read before the code is judged, so a transfer that broke off after its headers still reports
  // their status.
  Curl().easy_getinfo(mHandles->easy, CURLINFO_RESPONSE_CODE, &status);
  mResponseCode = status;
  if (code != CURLE_OK) {
    mResult = Result::ConnectionError;
    mError =
        mTooLarge ? std::string("Download too large") : WebRequestErrorText(code, mErrorBuffer);
  } else if (status >= 400) {
    mResult = Result::ProtocolError;
    mError = "HTTP/1.1 " + std::to_string(status);
  } else {
    mResult = Result::Success;
    // Set outright, since an empty body or one of undeclared length never moves the progress in
    // UpdateProgress.
    mProgress = 1.0f;
  }
  mHandles.reset();
}

void WebRequest::UpdateProgress() {
  curl_off_t received = 0;
  curl_off_t length = -1;
  Curl().easy_getinfo(mHandles->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
  Curl().easy_getinfo(mHandles->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length <= 0 || received <= 0) return;  // length unknown: stays where it is
  // With 1024 of 4096 bytes received this gives 0.25.
  mProgress = static_cast<float>(std::min(1.0, static_cast<double>(received) / static_cast<double>(length)));
}

// A finished request keeps its result and text, and the body received so far stays readable either
// way.
void WebRequest::Dispose() {
  if (!IsDone()) {
    mResult = Result::ConnectionError;
    mError = "Request aborted";
  }
  mHandles.reset();
}

Platform::Engine::WaitUntil WebRequest::Wait() {
  // Captures only this, so the caller must keep its shared_ptr for as long as the wait lasts.
  return Platform::Engine::WaitUntil([this] { return Poll(); });
}

}  // namespace Platform::Web
