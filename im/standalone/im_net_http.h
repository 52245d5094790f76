#pragma once

// IMNetHttp::HTTPClientHelper: blocking HTTP GET and POST with query-style
// parameters, over libcurl. Responses are not decompressed; bodies are
// read as UTF-8 text (a malformed sequence becomes U+FFFD). Every request
// names the client honestly in its User-Agent (a setting) and is bounded
// by the time-out settings, so no call hangs.
//
// Threading: every member may be called from any thread; each call blocks
// its caller for the whole request.

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IMNetHttp {
 public:
  // A request that failed: no answer, or (simple GET) an unsuccessful status.
  class HttpRequestException : public std::runtime_error {
   public:
    HttpRequestException(const std::string& text, long status) : std::runtime_error(text), mStatus(status) {}
    // The HTTP status; 0 when no answer came.
    long Status() const noexcept { return mStatus; }

   private:
    long mStatus;
  };

  class HTTPClientHelper {
   public:
    using ParamArray = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kDefaultUserAgent = "tolvane-chat/1.0 (chat client of tolvane)";
    static constexpr const char* kAccept =
        "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8";

    // GET `url` + "?" + BuildParam(paramArray): the body, or "" for a
    // status outside 200..299. Throws HttpRequestException when no answer
    // comes.
    static std::string GetResponseByGet(const ParamArray& paramArray, const std::string& url);
    // The same GET; throws HttpRequestException for an unsuccessful status
    // as well.
    static std::string GetResponseBySimpleGet(const ParamArray& paramArray, const std::string& url);
    // POSTs BuildParam(paramArray) to `Url` with the given content type:
    // the body for status 200, "" for any other status or any failure.
    // Blocks despite its name.
    static std::string HttpPostRequestAsync(const std::string& Url, const ParamArray& paramArray,
                                            const std::string& ContentType);
    // "k1=v1&k2=v2", keys and values percent-encoded as UTF-8 (every byte
    // but ASCII letters, digits and "-._~" as "%XX"); "" for no pairs.
    static std::string BuildParam(const ParamArray& paramArray);

    // Settings (process-wide).
    static void SetUserAgent(std::string userAgent);
    static std::string UserAgent();
    // Bounds the connect and the whole request; both positive.
    static void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    static void ResetForTests();
  };
};
