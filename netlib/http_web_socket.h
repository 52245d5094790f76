#pragma once

// HttpWebSocket: a page or image fetcher over HTTP/1.1 on a plain socket
// or TLS (not a web socket in the protocol sense). It writes a fixed
// browser-like request, parses the head itself, keeps the cookies it is
// given for later requests to the same host, follows redirects (at most
// kHttpMaxRedirects, as GETs, never from https to http), de-chunks and
// un-gzips the body. HttpHeader is its own head model.
//
// One thread at a time per fetcher; Cookies and HttpHeaders carry over
// from one call to the next. Failures reach the callers of GetSocketResult,
// GetImageUseSocket, GetHttpResult and GetSslResult; GetHtmlUseSocket and
// GetTextUseSocket turn them into ";;"-separated texts.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/io/stream.h"
#include "netlib/http_transport.h"

namespace CommonNetWork {

class HttpHeader {
 public:
  std::string ResponseStatusCode;
  std::string Location;
  bool IsGzip = false;
  std::string ContentType;
  std::string Charset;
  int64_t ContentLength = 0;
  bool IsChunk = false;
};

class HttpWebSocket {
 public:
  using Body = std::shared_ptr<CommonLang::MemoryStream>;
  static constexpr int32_t kBufferSize = 10240;
  static inline std::string UserAgent =
      "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64; Trident/7.0; rv:11.0) like Gecko";

  int32_t TimeOut = 3;
  // Cookies received ("name=value"), per host; sent only back to that host.
  std::map<std::string, std::vector<std::string>> Cookies;
  HttpHeader HttpHeaders;
  std::string ErrorMessageSeparate = ";;";
  // Beside the system CA store for "https"; empty for none.
  std::string ExtraCaFile;
  // When set, exactly this client certificate is offered; none otherwise.
  std::optional<ClientCertificate> Certificate;

  static Body GetImageUseSocket(const std::string& url, const std::string& referer,
                                const std::string& postData);
  static std::string GetTextUseSocket(const std::string& url);
  std::string GetHtmlUseSocket(const std::string& url, const std::string& postData);
  std::string GetHtmlUseSocket(const std::string& url, const std::string& referer,
                               const std::string& postData);
  Body GetSocketResult(std::string url, std::string referer, std::string postData);
  Body GetHttpResult(const HttpUri& uri, const std::string& referer, const std::string& postData);
  Body GetSslResult(const HttpUri& uri, const std::string& referer, const std::string& postData);
  std::vector<uint8_t> GetSendHeaders(const HttpUri& uri, const std::string& referer,
                                      const std::string& postData);
  void SetThisHeaders(std::string_view headText);
  Body unGzip(const Body& data);

  // The readers: any stream (a socket or TLS stream, or memory in tests).
  void ProcessData(CommonLang::Stream& reader, CommonLang::MemoryStream& body);
  int32_t GetHeaders(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& readLength);
  void GetBodyData(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                   int32_t& readLength, CommonLang::MemoryStream& body);
  void GetChunkData(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                    int32_t& readLength, CommonLang::MemoryStream& body);
  int32_t GetChunkHead(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                       int32_t& readLength);
  void GetChunkBody(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                    int32_t& readLength, CommonLang::MemoryStream& body, int32_t chunkSize);
  int32_t ReadData(CommonLang::Stream& reader, std::vector<uint8_t>& data);

  // The cookies that go to `host`.
  const std::vector<std::string>& CookiesFor(const std::string& host) const;

 private:
  Body Exchange(CommonLang::Stream& stream, const std::vector<uint8_t>& request);
  void WriteBody(CommonLang::MemoryStream& body, const uint8_t* bytes, int32_t count);
  std::string mHost;  // the host of the exchange in progress
};

}  // namespace CommonNetWork
