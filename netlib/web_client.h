#pragma once

// WebClient: one HTTP/1.1 GET or POST over its own TCP connection, TLS for
// "https", redirects followed (at most kHttpMaxRedirects, never from https
// to http), the head parsed and the body handed back as a stream that
// de-chunks on the fly. Static helpers download text or bytes or post a
// form, synchronously or on a background thread with a handler.
//
// A client is used by one thread at a time: the caller's, or the thread of
// ConnectAsync/GetAsync/PostAsync, on which the handlers run too. Exchange
// failures are logged and kept in Error (Response is then null); the
// synchronous helpers throw them to the caller.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/binding/properties.h"
#include "base/io/stream.h"
#include "base/lang/object.h"
#include "base/log/logger.h"
#include "netlib/http_transport.h"

namespace CommonNetWork {

class WebClient;

class HttpRequest {
 public:
  static constexpr std::string_view METHOD_GET = "GET";
  static constexpr std::string_view METHOD_POST = "POST";
  static constexpr std::string_view CONTENT_TYPE_OCTET_STREAM = "application/octet-stream";
  static constexpr std::string_view CONTENT_TYPE_WWW_FORM_URLENCODED = "application/x-www-form-urlencoded";
  static constexpr std::string_view CONTENT_TYPE_TEXT_XML = "text/xml";

  std::string Method{METHOD_GET};
  std::string ContentType{CONTENT_TYPE_OCTET_STREAM};
  std::string Referer;
  // The lowest TLS version allowed for "https" (never below 1.2).
  TlsVersion SslProtocol = TlsVersion::Tls12;
  // When set, exactly this certificate is offered; none otherwise.
  std::optional<ClientCertificate> Certificates;
  std::function<bool(bool platformOk, const std::string& host)> OnRemoteCertificateValidation;
  // When set together with Certificates, picks the certificate to offer.
  std::function<ClientCertificate(const std::string& host, const ClientCertificate& offered)>
      OnLocalCertificateValidation;
  // Beside the system CA store; empty for none.
  std::string ExtraCaFile;
  std::optional<std::vector<uint8_t>> Content;

  CommonLang::Properties& Params();
  bool HasParams() const { return _params != nullptr; }

 private:
  CommonLang::Ref<CommonLang::Properties> _params;
};

class HttpResponse {
 public:
  // Reads a chunked body from `baseStream`, one chunk at a time.
  class ChunkInputStream : public CommonLang::Stream {
   public:
    ChunkInputStream(HttpResponse* response, std::shared_ptr<CommonLang::Stream> baseStream)
        : response(response), baseStream(std::move(baseStream)) {}
    bool CanRead() const override { return baseStream->CanRead(); }
    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return false; }
    int64_t Length() const override { return 0; }
    int64_t Position() const override { return 0; }
    void SetPosition(int64_t) override {}
    int64_t Seek(int64_t, CommonLang::SeekOrigin) override;
    void SetLength(int64_t) override;
    void Flush() override;
    void Write(std::span<const uint8_t>) override;
    int32_t Read(std::span<uint8_t> buffer) override;

   private:
    [[maybe_unused]] HttpResponse* response;  // the head it belongs to
    std::shared_ptr<CommonLang::Stream> baseStream;
    int32_t current_chunk_pos = 0;
    int32_t current_chunk_size = -1;
  };

  HttpResponse() : Params(CommonLang::New<CommonLang::Properties>()) {}

  CommonLang::Ref<CommonLang::Properties> Params;
  std::string Status;
  std::string ContentType;
  int32_t ContentLength = 0;
  std::string Location;
  bool IsGzip = false;
  bool IsChunk = false;

  void SetInputStream(std::shared_ptr<CommonLang::Stream> stream);
  const std::shared_ptr<CommonLang::Stream>& InputStream() const { return input; }
  // The whole body (at most kHttpMaxBodyBytes); see the class comment.
  std::vector<uint8_t> ReadContentToEnd();
  std::string ToString() const;

 private:
  std::shared_ptr<CommonLang::Stream> input;
};

class WebClient {
 public:
  using HttpConnectHandler = std::function<void(WebClient& www)>;
  using HttpGetHandler = std::function<void(const std::optional<std::vector<uint8_t>>& result)>;
  using HttpPostHandler = std::function<void(const std::optional<std::string>& result)>;

  static inline const std::string BR = "\r\n";
  static inline const std::string SPLIT = ":";
  // The browser identification each method sends.
  static inline std::string UserAgentGet =
      "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/120.0 Safari/537.36";
  static inline std::string UserAgentPost =
      "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:121.0) Gecko/20100101 Firefox/121.0";

  explicit WebClient(std::string url);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  HttpRequest Request;
  std::shared_ptr<HttpResponse> Response;
  std::exception_ptr Error;
  int32_t TimeoutMS = 30000;
  const std::string& Url() const { return url; }

  // Runs the exchange; the body stream, or null when there is no response.
  std::shared_ptr<CommonLang::Stream> Connect();
  // Runs the exchange on a new thread, then handler(*this) there. The
  // client must outlive the thread: Dispose and the destructor join it.
  void ConnectAsync(HttpConnectHandler handler);
  void Dispose();

  static std::string DownloadString(const std::string& url);
  static std::vector<uint8_t> Get(const std::string& url);
  static void GetAsync(const std::string& url, HttpGetHandler handler);
  static std::string Post(const std::string& url, const std::string& referer = {});
  static void PostAsync(const std::string& url, const std::string& referer, HttpPostHandler handler);
  static void PostAsync(const std::string& url, HttpPostHandler handler);

  static std::string FormatPath(std::string path);
  static bool TryGetResponseValue(std::string_view line, std::string_view key,
                                  std::optional<std::string>& value);
  // Bytes up to CR LF, or to the stream's end (then all of them); an empty
  // stream fails. Lines longer than kHttpMaxHeadBytes fail.
  static std::string ReadLine(CommonLang::Stream& input);
  // Writes the request and reads the head from `stream`.
  static std::shared_ptr<HttpResponse> _send_request(CommonLang::Stream& stream, const HttpUri& url,
                                                     const std::string& referer,
                                                     HttpRequest& request);
  // Reads a response head (the lines up to the empty one) into a response.
  static std::shared_ptr<HttpResponse> ReadHead(CommonLang::Stream& stream);

 private:
  void _connect(const HttpConnectHandler* handler);
  // The static helpers: a GET (referer = the URL) or a form POST.
  void PrepareHelper(const std::string& referer, bool post);
  static std::vector<uint8_t> FetchBody(const std::string& url, const std::string& referer, bool post);
  static void FetchBodyAsync(const std::string& url, const std::string& referer, bool post,
                             std::function<void(std::optional<std::vector<uint8_t>>)> deliver);
  void CloseConnection();
  static CommonLang::Ref<CommonLang::Logger> log();

  std::shared_ptr<NetStream> mSocket;
  std::string url;
  std::thread mThread;
};

}  // namespace CommonNetWork
