/*
 * Runs one blocking libcurl request per call and turns its outcome into a body, an empty string or
 * an exception. The public GET and POST members encode their parameters with BuildParam and go
 * through IMHttpPerform, which copies the shared settings, fills a new handle and collects the
 * answer by way of IMHttpWrite. How a status is judged is left to the callers: IMHttpPerform
 * itself throws only when no whole answer came. The settings object is shared by all requests and
 * guarded by its own lock.
 */
#include "im/standalone/im_net_http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "base/lang/utf.h"
#include "platform/web/curl_library.h"

namespace {

using Platform::Web::Curl;

// No answer a chat helper asks for comes near this; more ends the request.
constexpr size_t kIMHttpMaxBody = size_t{16} << 20;

struct IMHttpSettings {
  std::mutex lock;
  std::string userAgent = IMNetHttp::HTTPClientHelper::kDefaultUserAgent;
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds total{60000};
};

IMHttpSettings& IMHttpShared() {
  static IMHttpSettings settings;
  return settings;
}

void IMHttpGlobalInit() {
  // A client without the library fails its requests, naming it.
  try {
    Curl();
  } catch (const std::exception& e) {
    throw IMNetHttp::HttpRequestException(std::string("http: ") + e.what(), 0);
  }
  static std::once_flag once;
  std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_DEFAULT); });
}

struct IMHttpBody {
  std::string text;
  bool tooLong = false;
};

size_t IMHttpWrite(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<IMHttpBody*>(user);
  const size_t bytes = size * count;
  // Tested before the append, so the text never grows past the cap: exactly 16777216 bytes still
  // pass, one more does not. The flag lets IMHttpPerform name the reason, since curl itself
  // reports a mere write error.
  if (body->text.size() + bytes > kIMHttpMaxBody) {
    body->tooLong = true;
    return 0;  // aborts the transfer
  }
  body->text.append(data, bytes);
  return bytes;
}

struct IMHttpAnswer {
  long status = 0;
  std::string body;
};

struct IMHttpPost {
  std::string body;
  std::string contentType;
};

// One request with a fresh handle; throws HttpRequestException when no
// whole answer came.
IMHttpAnswer IMHttpPerform(const std::string& url, const IMHttpPost* post) {
  IMHttpGlobalInit();
  std::string userAgent;
  long connectMs = 0;
  long totalMs = 0;
  {
    IMHttpSettings& settings = IMHttpShared();
    const std::lock_guard guard(settings.lock);
    // Copied so that the lock is not held for the whole request; a change made later applies to
    // the next request.
    userAgent = settings.userAgent;
    connectMs = static_cast<long>(settings.connect.count());
    totalMs = static_cast<long>(settings.total.count());
  }
  const std::unique_ptr<CURL, decltype(Curl().easy_cleanup)> easy(Curl().easy_init(), Curl().easy_cleanup);
  if (easy == nullptr) throw IMNetHttp::HttpRequestException("http: no client handle", 0);
  CURL* e = easy.get();
  IMHttpBody body;
  char error[CURL_ERROR_SIZE] = {};
  curl_slist* rawHeaders = nullptr;
  std::string contentType;
  if (post != nullptr) {
    contentType = "Content-Type: " + post->contentType;
    rawHeaders = Curl().slist_append(rawHeaders, contentType.c_str());
    const std::string accept = std::string("Accept: ") + IMNetHttp::HTTPClientHelper::kAccept;
    rawHeaders = Curl().slist_append(rawHeaders, accept.c_str());
    // A header name with nothing after the colon removes that header: curl then sends a large body
    // without first waiting for a 100 Continue.
    rawHeaders = Curl().slist_append(rawHeaders, "Expect:");
  }
  // curl keeps a pointer to the list without copying it, so it has to live until easy_perform has
  // returned.
  const std::unique_ptr<curl_slist, decltype(Curl().slist_free_all)> headers(rawHeaders, Curl().slist_free_all);

  Curl().easy_setopt(e, CURLOPT_URL, url.c_str());
  if (post != nullptr) {
    Curl().easy_setopt(e, CURLOPT_POST, 1L);
    // The body is not copied either, so `post` must outlast the transfer; the explicit size spares
    // curl a strlen.
    Curl().easy_setopt(e, CURLOPT_POSTFIELDS, post->body.data());
    Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->body.size()));
    Curl().easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  } else {
    Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  Curl().easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
  // Keeps curl from using signals for its time-outs, which does not go with requests on several
  // threads.
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is an ordinary answer here: a 302 reaches the callers as status 302, which none of
  // them counts as success.
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  Curl().easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &IMHttpWrite);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, &body);
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, error);

  const CURLcode rc = Curl().easy_perform(e);
  if (rc != CURLE_OK) {
    const std::string text = body.tooLong ? "the answer passes " + std::to_string(kIMHttpMaxBody) + " bytes"
                                          : (error[0] != '\0' ? std::string(error) : Curl().easy_strerror(rc));
    throw IMNetHttp::HttpRequestException("http: " + text, 0);
  }
  IMHttpAnswer answer;
  Curl().easy_getinfo(e, CURLINFO_RESPONSE_CODE, &answer.status);
  // Answers are read as UTF-8 text: a malformed sequence becomes U+FFFD.
  answer.body = CommonLang::SanitizeUtf8(body.text);
  return answer;
}

std::string IMHttpQueryUrl(const IMNetHttp::HTTPClientHelper::ParamArray& paramArray, const std::string& url) {
  // The `?` is added in any case, so `url` should come without a query of its own; no pairs leave
  // it at the end.
  return url + "?" + IMNetHttp::HTTPClientHelper::BuildParam(paramArray);
}

bool IMHttpSuccess(long status) { return status >= 200 && status <= 299; }

}  // namespace

std::string IMNetHttp::HTTPClientHelper::GetResponseByGet(const ParamArray& paramArray, const std::string& url) {
  IMHttpAnswer answer = IMHttpPerform(IMHttpQueryUrl(paramArray, url), nullptr);
  if (!IMHttpSuccess(answer.status)) return {};
  return std::move(answer.body);
}

std::string IMNetHttp::HTTPClientHelper::GetResponseBySimpleGet(const ParamArray& paramArray, const std::string& url) {
  IMHttpAnswer answer = IMHttpPerform(IMHttpQueryUrl(paramArray, url), nullptr);
  if (!IMHttpSuccess(answer.status))
    throw HttpRequestException("http: status " + std::to_string(answer.status) + " for " + url, answer.status);
  return std::move(answer.body);
}

std::string IMNetHttp::HTTPClientHelper::HttpPostRequestAsync(const std::string& Url, const ParamArray& paramArray,
                                                             const std::string& ContentType) {
  try {
    const IMHttpPost post{BuildParam(paramArray), ContentType};
    IMHttpAnswer answer = IMHttpPerform(Url, &post);
    if (answer.status != 200) return {};
    return std::move(answer.body);
  } catch (...) {
    return {};
  }
}

std::string IMNetHttp::HTTPClientHelper::BuildParam(const ParamArray& paramArray) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto encode = [](std::string& out, std::string_view text) {
    for (const char c : text) {
      // char may be signed; without the cast a byte such as 0xC3 would be negative and index
      // outside kHex. As 195 it gives indexes 12 and 3, so "%C3".
      const auto b = static_cast<unsigned char>(c);
      const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                         b == '.' || b == '_' || b == '~';
      if (plain) {
        out += c;
      } else {
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
    }
  };
  std::string out;
  for (const auto& [key, value] : paramArray) {
    // Each pair adds at least its `=`, so a non-empty `out` means a pair came before, even one
    // with an empty key and value.
    if (!out.empty()) out += '&';
    encode(out, key);
    out += '=';
    encode(out, value);
  }
  return out;
}

void IMNetHttp::HTTPClientHelper::SetUserAgent(std::string userAgent) {
  IMHttpSettings& settings = IMHttpShared();
  const std::lock_guard guard(settings.lock);
  settings.userAgent = std::move(userAgent);
}

std::string IMNetHttp::HTTPClientHelper::UserAgent() {
  IMHttpSettings& settings = IMHttpShared();
  const std::lock_guard guard(settings.lock);
  return settings.userAgent;
}

void IMNetHttp::HTTPClientHelper::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
  // curl reads 0 as its default for the connect and as no limit for the whole request, so 0 is
  // refused. Both values are checked before either is stored.
  if (connect.count() <= 0 || total.count() <= 0) throw std::invalid_argument("http time-outs must be positive");
  IMHttpSettings& settings = IMHttpShared();
  const std::lock_guard guard(settings.lock);
  settings.connect = connect;
  settings.total = total;
}

void IMNetHttp::HTTPClientHelper::ResetForTests() {
  IMHttpSettings& settings = IMHttpShared();
  const std::lock_guard guard(settings.lock);
  settings.userAgent = kDefaultUserAgent;
  // The same values as the initialisers of IMHttpSettings; change them together.
  settings.connect = std::chrono::milliseconds(10000);
  settings.total = std::chrono::milliseconds(60000);
}
