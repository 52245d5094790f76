#include "netlib/web_client.h"

#include <algorithm>
#include <cctype>

#include "base/io/io_util.h"
#include "base/log/logger_factory.h"
#include "netlib/http_text.h"

namespace CommonNetWork {

namespace {

// Body storage starts at this and doubles with what has arrived.
constexpr size_t kWebClientBodyStep = 64 * 1024;

// A whole hexadecimal number, or nothing.
std::optional<int64_t> WebClientParseHex(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'a' && c <= 'f')                   ? c - 'a' + 10
            : (c >= 'A' && c <= 'F')                   ? c - 'A' + 10
                                                       : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + d;
  }
  return value;
}

void WebClientWriteText(CommonLang::Stream& stream, const std::string& text) {
  stream.Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace

CommonLang::Properties& HttpRequest::Params() {
  if (_params == nullptr) _params = CommonLang::New<CommonLang::Properties>();
  return *_params;
}

int64_t HttpResponse::ChunkInputStream::Seek(int64_t, CommonLang::SeekOrigin) {
  throw CommonLang::NotImplementedException();
}
void HttpResponse::ChunkInputStream::SetLength(int64_t) { throw CommonLang::NotImplementedException(); }
void HttpResponse::ChunkInputStream::Flush() { throw CommonLang::NotImplementedException(); }
void HttpResponse::ChunkInputStream::Write(std::span<const uint8_t>) {
  throw CommonLang::NotImplementedException();
}

int32_t HttpResponse::ChunkInputStream::Read(std::span<uint8_t> buffer) {
  if (current_chunk_pos >= current_chunk_size) {
    std::optional<int64_t> size;
    try {
      size = WebClientParseHex(HttpTrim(WebClient::ReadLine(*baseStream)));
      if (!size) throw CommonLang::FormatException();
    } catch (...) {
      throw CommonLang::IOException("Maybe exists 'chunk-ext' field.", std::current_exception());
    }
    if (*size > kHttpMaxChunkBytes)
      throw CommonLang::IOException("chunk of " + std::to_string(*size) + " bytes exceeds the cap");
    current_chunk_pos = 0;
    current_chunk_size = static_cast<int32_t>(*size);
  }
  if (current_chunk_size == 0) return 0;
  size_t want = std::min<size_t>(static_cast<size_t>(current_chunk_size - current_chunk_pos), buffer.size());
  int32_t n = baseStream->Read(buffer.first(want));
  if (n <= 0) return n;
  current_chunk_pos += n;
  if (current_chunk_pos >= current_chunk_size) WebClient::ReadLine(*baseStream);
  return n;
}

void HttpResponse::SetInputStream(std::shared_ptr<CommonLang::Stream> stream) {
  if (IsChunk) input = std::make_shared<ChunkInputStream>(this, std::move(stream));
  else input = std::move(stream);
}

std::vector<uint8_t> HttpResponse::ReadContentToEnd() {
  std::vector<uint8_t> body;
  if (input == nullptr) throw CommonLang::InvalidOperationException("The response has no body stream.");
  if (IsChunk) {
    uint8_t buf[8192];
    for (;;) {
      int32_t n = input->Read(buf);
      if (n <= 0) break;
      if (body.size() + static_cast<size_t>(n) > static_cast<size_t>(kHttpMaxBodyBytes))
        throw CommonLang::IOException("body exceeds " + std::to_string(kHttpMaxBodyBytes) + " bytes");
      body.insert(body.end(), buf, buf + n);
    }
    return body;
  }
  if (ContentLength <= 0) return body;
  if (ContentLength > kHttpMaxBodyBytes)
    throw CommonLang::IOException("body exceeds " + std::to_string(kHttpMaxBodyBytes) + " bytes");
  // Grown as the bytes arrive: a server that announces 16 MiB and sends
  // little costs little.
  const auto length = static_cast<size_t>(ContentLength);
  while (body.size() < length) {
    const size_t got = body.size();
    body.resize(std::min(length, std::max<size_t>(got * 2, kWebClientBodyStep)));
    CommonLang::IOUtil::ReadToEnd(*input, std::span(body).subspan(got));
  }
  return body;
}

std::string HttpResponse::ToString() const {
  std::string text;
  for (const auto& e : *Params) text += e.Key.str() + " : " + e.Value.str() + "\r\n";
  return text;
}

CommonLang::Ref<CommonLang::Logger> WebClient::log() {
  static const CommonLang::Ref<CommonLang::Logger> logger = CommonLang::LoggerFactory::GetLogger("WebClient");
  return logger;
}

WebClient::WebClient(std::string url) : url(std::move(url)) {}

WebClient::~WebClient() { Dispose(); }

std::shared_ptr<CommonLang::Stream> WebClient::Connect() {
  _connect(nullptr);
  return Response != nullptr ? Response->InputStream() : nullptr;
}

void WebClient::ConnectAsync(HttpConnectHandler handler) {
  if (mThread.joinable()) mThread.join();
  mThread = std::thread([this, handler = std::move(handler)] { _connect(&handler); });
}

void WebClient::Dispose() {
  if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id()) mThread.join();
  CloseConnection();
}

void WebClient::CloseConnection() {
  if (mSocket == nullptr) return;
  try {
    mSocket->Close();
  } catch (const std::exception& e) {
    log()->Error("close failed", e);
  }
  mSocket.reset();
}

void WebClient::_connect(const HttpConnectHandler* handler) {
  try {
    Error = nullptr;
    Response.reset();
    HttpUri uri = HttpUri::Parse(url);
    for (int32_t redirects = 0;; ++redirects) {
      if (uri.Scheme != "http" && uri.Scheme != "https")
        throw CommonLang::ArgumentException("url must start with HTTP or HTTPS.", "url");
      CloseConnection();
      mSocket = NetStream::Connect(uri.Host, uri.Port, TimeoutMS, false);
      if (uri.Scheme == "https") {
        TlsOptions tls;
        tls.MinVersion = Request.SslProtocol;
        tls.ServerCheck = Request.OnRemoteCertificateValidation;
        tls.ExtraCaFile = Request.ExtraCaFile;
        if (Request.Certificates) {
          tls.Certificate = Request.OnLocalCertificateValidation
                                ? Request.OnLocalCertificateValidation(uri.Host, *Request.Certificates)
                                : *Request.Certificates;
        }
        mSocket->StartTls(uri.Host, tls);
      }
      log()->Trace("send request : " + uri.AbsoluteUri());
      Response = _send_request(*mSocket, uri, Request.Referer, Request);
      log()->Trace("response : " + Response->Status);
      if (Response->Location.empty()) break;
      HttpUri next = uri.Resolve(Response->Location);
      if (uri.Scheme == "https" && next.Scheme == "http")
        throw CommonLang::InvalidOperationException("refused redirect from https to http: " +
                                                    next.AbsoluteUri());
      if (redirects + 1 > kHttpMaxRedirects)
        throw CommonLang::InvalidOperationException("too many redirects (more than " +
                                                    std::to_string(kHttpMaxRedirects) + ")");
      CloseConnection();
      log()->Trace(" redirect to : " + Response->Location);
      uri = next;
    }
    Response->SetInputStream(mSocket);
  } catch (const std::exception& e) {
    log()->Error("exchange failed", e);
    Response.reset();
    Error = std::current_exception();
  }
  if (handler != nullptr && *handler) (*handler)(*this);
}

std::shared_ptr<HttpResponse> WebClient::_send_request(CommonLang::Stream& stream, const HttpUri& url,
                                                       const std::string& referer,
                                                       HttpRequest& request) {
  auto addParams = [&](std::string& text) {
    if (!request.HasParams()) return;
    for (const auto& e : request.Params()) text += e.Key.str() + ": " + e.Value.str() + BR;
  };
  if (request.Method == HttpRequest::METHOD_GET) {
    std::string text = request.Method + " " + url.PathAndQuery() + " HTTP/1.1" + BR;
    text += "Accept: text/html, application/xhtml+xml, */*" + BR;
    text += "Referer: " + referer + BR;
    text += "Accept-Language: zh-CN" + BR;
    text += UserAgentGet + BR;
    text += "Accept-Encoding: identity" + BR;
    text += "Host: " + url.Host + BR;
    text += "Connection: keep-alive" + BR;
    text += "Cache-Control: no-cache" + BR;
    addParams(text);
    text += BR;
    WebClientWriteText(stream, text);
  } else if (request.Method == HttpRequest::METHOD_POST) {
    std::vector<uint8_t> body;
    if (request.Content) body = *request.Content;
    else if (!url.Query.empty()) body.assign(url.Query.begin() + 1, url.Query.end());
    std::string text = request.Method + " " + url.Path + " HTTP/1.1" + BR;
    text += "Host: " + url.Host + BR;
    text += "Referer: " + referer + BR;
    text += "Content-Length: " + std::to_string(body.size()) + BR;
    text += "Content-Type: " + request.ContentType + BR;
    text += UserAgentPost + BR;
    text += "Connection: Keep-Alive" + BR;
    text += "Cache-Control: no-cache" + BR;
    text += "Pragma: no-cache" + BR;
    text += "Accept: text/html, image/gif, image/jpeg, *; q=.2, */*; q=.2" + BR;
    addParams(text);
    text += BR;
    WebClientWriteText(stream, text);
    if (!body.empty()) stream.Write(body);
  }
  return ReadHead(stream);
}

std::shared_ptr<HttpResponse> WebClient::ReadHead(CommonLang::Stream& stream) {
  auto response = std::make_shared<HttpResponse>();
  size_t headBytes = 0;
  for (;;) {
    std::string line = ReadLine(stream);
    headBytes += line.size() + 2;
    if (headBytes > static_cast<size_t>(kHttpMaxHeadBytes))
      throw CommonLang::IOException("response head exceeds " + std::to_string(kHttpMaxHeadBytes) + " bytes");
    if (line.empty()) break;
    std::string upper = line;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.rfind("HTTP", 0) == 0) {
      response->Status = line;
    } else {
      response->Params->ParseLine(line, SPLIT);
    }
    std::optional<std::string> value;
    if (TryGetResponseValue(line, "Content-Length", value)) {
      try {
        size_t used = 0;
        long long n = std::stoll(*value, &used);
        if (used != value->size() || n < 0 || n > INT32_MAX) throw CommonLang::FormatException();
        response->ContentLength = static_cast<int32_t>(n);
      } catch (...) {
        throw CommonLang::FormatException("Input string was not in a correct format.");
      }
    } else if (TryGetResponseValue(line, "Content-Type", value)) {
      response->ContentType = *value;
    } else if (TryGetResponseValue(line, "Location", value)) {
      response->Location = *value;
    } else if (TryGetResponseValue(line, "Content-Encoding", value)) {
      response->IsGzip = HttpContainsNoCase(*value, "gzip");
    } else if (TryGetResponseValue(line, "Transfer-Encoding", value)) {
      response->IsChunk = HttpContainsNoCase(*value, "chunked");
    }
  }
  return response;
}

std::string WebClient::FormatPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool WebClient::TryGetResponseValue(std::string_view line, std::string_view key,
                                    std::optional<std::string>& value) {
  value.reset();
  if (!HttpStartsNoCase(line, key)) return false;
  size_t at = line.find(SPLIT);
  value = at == std::string_view::npos ? std::string() : HttpTrim(line.substr(at + 1));
  return true;
}

std::string WebClient::ReadLine(CommonLang::Stream& input) {
  std::string line;
  for (;;) {
    int32_t b = input.ReadByte();
    if (b < 0) {
      if (line.empty()) throw CommonLang::IOException("EOF of stream");
      return line;  // the stream ended without CR LF: every byte is the line's
    }
    line.push_back(static_cast<char>(b));
    if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') {
      line.resize(line.size() - 2);
      return line;
    }
    if (line.size() > static_cast<size_t>(kHttpMaxHeadBytes))
      throw CommonLang::IOException("line exceeds " + std::to_string(kHttpMaxHeadBytes) + " bytes");
  }
}

void WebClient::PrepareHelper(const std::string& referer, bool post) {
  if (post) {
    Request.Method = HttpRequest::METHOD_POST;
    Request.ContentType = HttpRequest::CONTENT_TYPE_WWW_FORM_URLENCODED;
  }
  Request.Referer = referer.empty() ? url : referer;
}

std::vector<uint8_t> WebClient::FetchBody(const std::string& url, const std::string& referer, bool post) {
  WebClient client(url);
  client.PrepareHelper(referer, post);
  client.Connect();
  if (client.Response == nullptr) {
    if (client.Error) std::rethrow_exception(client.Error);
    throw CommonLang::IOException("no response");
  }
  return client.Response->ReadContentToEnd();
}

void WebClient::FetchBodyAsync(const std::string& url, const std::string& referer, bool post,
                               std::function<void(std::optional<std::vector<uint8_t>>)> deliver) {
  std::thread([url, referer, post, deliver = std::move(deliver)] {
    WebClient client(url);
    client.PrepareHelper(referer, post);
    client._connect(nullptr);
    try {
      std::optional<std::vector<uint8_t>> result;
      if (client.Response != nullptr) result = client.Response->ReadContentToEnd();
      deliver(std::move(result));
    } catch (const std::exception& e) {
      log()->Error(post ? "post failed" : "get failed", e);
      try {
        deliver(std::nullopt);
      } catch (const std::exception& again) {
        log()->Error("handler failed", again);
      }
    }
    client.Dispose();
  }).detach();
}

std::string WebClient::DownloadString(const std::string& url) {
  std::vector<uint8_t> bytes = Get(url);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> WebClient::Get(const std::string& url) { return FetchBody(url, url, false); }

void WebClient::GetAsync(const std::string& url, HttpGetHandler handler) {
  FetchBodyAsync(url, url, false, [handler = std::move(handler)](std::optional<std::vector<uint8_t>> body) {
    handler(body);
  });
}

std::string WebClient::Post(const std::string& url, const std::string& referer) {
  std::vector<uint8_t> bytes = FetchBody(url, referer, true);
  return std::string(bytes.begin(), bytes.end());
}

void WebClient::PostAsync(const std::string& url, const std::string& referer, HttpPostHandler handler) {
  FetchBodyAsync(url, referer, true, [handler = std::move(handler)](std::optional<std::vector<uint8_t>> body) {
    std::optional<std::string> text;
    if (body) text = std::string(body->begin(), body->end());
    handler(text);
  });
}

void WebClient::PostAsync(const std::string& url, HttpPostHandler handler) {
  PostAsync(url, std::string(), std::move(handler));
}

}  // namespace CommonNetWork
