#include "netlib/http_web_socket.h"

#include <algorithm>
#include <cctype>

#include "netlib/http_text.h"

namespace CommonNetWork {

namespace {

int32_t WebSocketParseChunkSize(const std::string& text) {
  try {
    if (text.empty() || text.size() > 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      throw CommonLang::FormatException("Could not find any recognizable digits.");
  } catch (...) {
    throw CommonLang::IOException("Maybe exists 'chunk-ext' field.", std::current_exception());
  }
  int64_t size = std::stoll(text, nullptr, 16);
  if (size > kHttpMaxChunkBytes)
    throw CommonLang::IOException("chunk of " + std::to_string(size) + " bytes exceeds the cap");
  return static_cast<int32_t>(size);
}

const std::vector<std::string> kWebSocketNoCookies;

}  // namespace

HttpWebSocket::Body HttpWebSocket::GetImageUseSocket(const std::string& url, const std::string& referer,
                                                     const std::string& postData) {
  HttpWebSocket fetcher;
  return fetcher.GetSocketResult(url, referer, postData);
}

std::string HttpWebSocket::GetTextUseSocket(const std::string& url) {
  HttpWebSocket fetcher;
  return fetcher.GetHtmlUseSocket(url, std::string(), std::string());
}

std::string HttpWebSocket::GetHtmlUseSocket(const std::string& url, const std::string& postData) {
  return GetHtmlUseSocket(url, std::string(), postData);
}

std::string HttpWebSocket::GetHtmlUseSocket(const std::string& url, const std::string& referer,
                                            const std::string& postData) {
  try {
    Body body = GetSocketResult(url, referer, postData);
    if (body == nullptr || body->Length() == 0) return std::string();
    // Every charset is handed on as its bytes; UTF-8 is the default.
    auto bytes = body->Bytes();
    return std::string(bytes.begin(), bytes.end());
  } catch (const SocketException& e) {
    return HttpHeaders.ResponseStatusCode + ErrorMessageSeparate + std::to_string(e.ErrorCode()) +
           ErrorMessageSeparate + e.ErrorName() + ErrorMessageSeparate + e.what();
  } catch (const std::exception& e) {
    return HttpHeaders.ResponseStatusCode + ErrorMessageSeparate + e.what();
  }
}

HttpWebSocket::Body HttpWebSocket::GetSocketResult(std::string url, std::string referer, std::string postData) {
  for (int32_t redirects = 0;; ++redirects) {
    if (url.empty()) throw CommonLang::ArgumentException("'Url' cannot be empty.", "url");
    HttpUri uri = HttpUri::Parse(url);
    // A response without a head of its own must not keep the last Location.
    HttpHeaders = HttpHeader();
    Body body;
    if (uri.Scheme == "http") body = GetHttpResult(uri, referer, postData);
    else if (uri.Scheme == "https") body = GetSslResult(uri, referer, postData);
    else throw CommonLang::ArgumentException("url must start with HTTP or HTTPS.", "url");
    if (HttpHeaders.Location.empty()) return unGzip(body);
    HttpUri next = uri.Resolve(HttpHeaders.Location);
    if (uri.Scheme == "https" && next.Scheme == "http")
      throw CommonLang::InvalidOperationException("refused redirect from https to http: " + next.AbsoluteUri());
    if (redirects + 1 > kHttpMaxRedirects)
      throw CommonLang::InvalidOperationException("too many redirects (more than " +
                                                  std::to_string(kHttpMaxRedirects) + ")");
    referer = uri.AbsoluteUri();
    url = next.AbsoluteUri();
    postData.clear();
  }
}

HttpWebSocket::Body HttpWebSocket::Exchange(CommonLang::Stream& stream, const std::vector<uint8_t>& request) {
  auto body = std::make_shared<CommonLang::MemoryStream>(kBufferSize);
  stream.Write(request);
  stream.Flush();
  ProcessData(stream, *body);
  body->SetPosition(0);
  return body;
}

HttpWebSocket::Body HttpWebSocket::GetHttpResult(const HttpUri& uri, const std::string& referer,
                                                 const std::string& postData) {
  std::vector<uint8_t> request = GetSendHeaders(uri, referer, postData);
  mHost = uri.Host;
  std::unique_ptr<NetStream> socket = NetStream::Connect(uri.Host, uri.Port, TimeOut * 1000, true);
  return Exchange(*socket, request);  // the socket closes as it goes
}

HttpWebSocket::Body HttpWebSocket::GetSslResult(const HttpUri& uri, const std::string& referer,
                                                const std::string& postData) {
  std::vector<uint8_t> request = GetSendHeaders(uri, referer, postData);
  mHost = uri.Host;
  std::unique_ptr<NetStream> socket = NetStream::Connect(uri.Host, uri.Port, TimeOut * 1000, false);
  TlsOptions tls;
  tls.ExtraCaFile = ExtraCaFile;
  tls.Certificate = Certificate;
  socket->StartTls(uri.Host, tls);
  return Exchange(*socket, request);
}

const std::vector<std::string>& HttpWebSocket::CookiesFor(const std::string& host) const {
  auto it = Cookies.find(HttpLower(host));
  return it == Cookies.end() ? kWebSocketNoCookies : it->second;
}

std::vector<uint8_t> HttpWebSocket::GetSendHeaders(const HttpUri& uri, const std::string& referer,
                                                   const std::string& postData) {
  const std::string br = "\r\n";
  std::string text = (postData.empty() ? "GET" : "POST") + std::string(" ") + uri.PathAndQuery() + " HTTP/1.1" + br;
  text += "Accept: text/html, application/xhtml+xml, */*" + br;
  text += "Referer: " + (referer.empty() ? uri.AbsoluteUri() : referer) + br;
  text += "Accept-Language: zh-CN" + br;
  text += UserAgent + br;
  // Only what unGzip decodes is asked for.
  text += "Accept-Encoding: gzip" + br;
  text += "Host: " + uri.Host + br;
  text += "Connection: Keep-Alive" + br;
  text += "Cache-Control: no-cache" + br;
  const std::vector<std::string>& cookies = CookiesFor(uri.Host);
  if (!cookies.empty()) {
    std::string joined;
    for (const std::string& c : cookies) joined += (joined.empty() ? "" : "; ") + c;
    text += "Cookie: " + joined + br;
  }
  if (postData.empty()) {
    text += br;
  } else {
    text += "Content-Type: application/x-www-form-urlencoded" + br;
    text += "Content-Length: " + std::to_string(postData.size()) + br;
    text += br;
    text += postData + br;
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

void HttpWebSocket::SetThisHeaders(std::string_view headText) {
  if (headText.empty()) throw CommonLang::ArgumentException("'WithHeadersText' cannot be empty.");
  std::vector<std::string_view> lines;
  for (size_t at = 0; at <= headText.size();) {
    size_t end = headText.find("\r\n", at);
    if (end == std::string_view::npos) end = headText.size();
    if (end > at) lines.push_back(headText.substr(at, end - at));
    at = end + 2;
  }
  if (lines.empty()) throw CommonLang::ArgumentException("'WithHeadersText' param format error.");
  HttpHeaders = HttpHeader();
  for (std::string_view line : lines) {
    if (HttpStartsNoCase(line, "HTTP")) {
      std::vector<std::string_view> words;
      for (size_t at = 0; at < line.size();) {
        size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
      }
      if (words.size() >= 2) HttpHeaders.ResponseStatusCode = std::string(words[1]);
    } else if (HttpStartsNoCase(line, "Set-Cookie:")) {
      std::string_view rest = line.substr(11);
      std::string cookie = HttpTrim(rest.substr(0, rest.find(';')));
      std::string name = cookie.substr(0, cookie.find('='));
      std::vector<std::string>& jar = Cookies[HttpLower(mHost)];
      bool known = std::any_of(jar.begin(), jar.end(),
                               [&](const std::string& c) { return c.substr(0, c.find('=')) == name; });
      if (!known) jar.push_back(cookie);
    } else if (HttpStartsNoCase(line, "Location:")) {
      HttpHeaders.Location = HttpTrim(line.substr(9));
    } else if (HttpStartsNoCase(line, "Content-Encoding:")) {
      HttpHeaders.IsGzip = HttpContainsNoCase(line, "gzip");
    } else if (HttpStartsNoCase(line, "Content-Type:")) {
      std::string_view rest = line.substr(13);
      for (size_t at = 0; at <= rest.size();) {
        size_t end = rest.find(';', at);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view item = rest.substr(at, end - at);
        at = end + 1;
        if (item.empty()) continue;
        if (HttpContainsNoCase(item, "charset=")) {
          std::string trimmed = HttpTrim(item);
          HttpHeaders.Charset = trimmed.size() > 8 ? trimmed.substr(8) : std::string();
        } else if (item.find('/') != std::string_view::npos) {
          HttpHeaders.ContentType = HttpTrim(item);
        }
      }
    } else if (HttpStartsNoCase(line, "Content-Length:")) {
      std::string value = HttpTrim(line.substr(15));
      size_t used = 0;
      int64_t n = 0;
      try {
        n = std::stoll(value, &used);
      } catch (...) {
        used = 0;
      }
      if (used == 0 || used != value.size())
        throw CommonLang::FormatException("Input string was not in a correct format.");
      HttpHeaders.ContentLength = n;
    } else if (HttpStartsNoCase(line, "Transfer-Encoding:")) {
      HttpHeaders.IsChunk = HttpLower(HttpTrim(line)).ends_with("chunked");
    }
  }
}

HttpWebSocket::Body HttpWebSocket::unGzip(const Body& data) {
  if (data == nullptr) throw CommonLang::ArgumentNullException("data", "data cannot be null.");
  data->SetPosition(0);
  if (!HttpHeaders.IsGzip) return data;
  auto out = std::make_shared<CommonLang::MemoryStream>(1024);
  InflateGzip(data->Bytes(), *out);
  return out;
}

void HttpWebSocket::ProcessData(CommonLang::Stream& reader, CommonLang::MemoryStream& body) {
  std::vector<uint8_t> data(kBufferSize);
  int32_t readLength = 0;
  int32_t startIndex = GetHeaders(reader, data, readLength);
  if (startIndex < 0) return;
  if (HttpHeaders.IsChunk) GetChunkData(reader, data, startIndex, readLength, body);
  else GetBodyData(reader, data, startIndex, readLength, body);
}

int32_t HttpWebSocket::ReadData(CommonLang::Stream& reader, std::vector<uint8_t>& data) {
  return reader.Read(data);
}

int32_t HttpWebSocket::GetHeaders(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& readLength) {
  std::string head;
  head.reserve(1024);
  int32_t result = -1;
  while (result == -1) {
    readLength = ReadData(reader, data);
    if (readLength <= 0) break;
    for (int32_t i = 0; i < readLength; ++i) {
      head.push_back(static_cast<char>(data[static_cast<size_t>(i)]));
      if (head.size() > static_cast<size_t>(kHttpMaxHeadBytes))
        throw CommonLang::IOException("response head exceeds " + std::to_string(kHttpMaxHeadBytes) + " bytes");
      if (data[static_cast<size_t>(i)] == '\n' && head.size() >= 4 && head.ends_with("\r\n\r\n")) {
        SetThisHeaders(head);
        result = i + 1;
        break;
      }
    }
  }
  return result;
}

void HttpWebSocket::WriteBody(CommonLang::MemoryStream& body, const uint8_t* bytes, int32_t count) {
  if (count <= 0) return;
  if (body.Length() + count > kHttpMaxBodyBytes)
    throw CommonLang::IOException("body exceeds " + std::to_string(kHttpMaxBodyBytes) + " bytes");
  body.Write({bytes, static_cast<size_t>(count)});
}

void HttpWebSocket::GetBodyData(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                                int32_t& readLength, CommonLang::MemoryStream& body) {
  int64_t count = 0;
  if (startIndex >= 0 && startIndex < readLength && static_cast<size_t>(startIndex) < data.size()) {
    WriteBody(body, data.data() + startIndex, readLength - startIndex);
    count = readLength - startIndex;
  }
  bool hasLength = HttpHeaders.ContentLength >= 1;
  // A body complete with the head needs no further read, which would wait
  // on a kept-alive connection.
  while (!(hasLength && count >= HttpHeaders.ContentLength)) {
    int32_t n = 0;
    try {
      n = ReadData(reader, data);
    } catch (const SocketException& e) {
      // Without a length, a kept-alive connection going quiet ends the body.
      if (!hasLength && e.ErrorName() == "TimedOut") break;
      throw;
    }
    if (n < 1) break;
    WriteBody(body, data.data(), n);
    count += n;
  }
}

void HttpWebSocket::GetChunkData(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                                 int32_t& readLength, CommonLang::MemoryStream& body) {
  int32_t size = 0;
  do {
    size = GetChunkHead(reader, data, startIndex, readLength);
    GetChunkBody(reader, data, startIndex, readLength, body, size);
  } while (size > 0);
}

int32_t HttpWebSocket::GetChunkHead(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                                    int32_t& readLength) {
  auto refill = [&] {
    readLength = ReadData(reader, data);
    startIndex = 0;
    return readLength > 0;
  };
  if (static_cast<size_t>(startIndex) >= data.size() || startIndex >= readLength) {
    if (!refill()) return -1;
  }
  std::string text;
  for (;;) {
    while (startIndex < readLength) {
      char c = static_cast<char>(data[static_cast<size_t>(startIndex++)]);
      if (c == '\n') {
        while (!text.empty() && text.back() == '\r') text.pop_back();
        return WebSocketParseChunkSize(text);
      }
      text.push_back(c);
      if (text.size() > static_cast<size_t>(kHttpMaxHeadBytes))
        throw CommonLang::IOException("chunk-size line exceeds " + std::to_string(kHttpMaxHeadBytes) + " bytes");
    }
    if (!refill()) return -1;
  }
}

void HttpWebSocket::GetChunkBody(CommonLang::Stream& reader, std::vector<uint8_t>& data, int32_t& startIndex,
                                 int32_t& readLength, CommonLang::MemoryStream& body, int32_t chunkSize) {
  if (chunkSize < 1) return;
  auto refill = [&] {
    readLength = ReadData(reader, data);
    startIndex = 0;
    return readLength > 0;
  };
  if (static_cast<size_t>(startIndex) >= data.size() || startIndex >= readLength) {
    if (!refill()) return;
  }
  int32_t left = chunkSize;
  for (;;) {
    int32_t take = std::min(readLength - startIndex, left);
    WriteBody(body, data.data() + startIndex, take);
    startIndex += take;
    left -= take;
    if (left == 0) break;
    if (!refill()) return;
  }
  // The CR LF after the data, whole or in part in later reads.
  for (int32_t skip = 2; skip > 0; --skip) {
    if (startIndex >= readLength && !refill()) return;
    ++startIndex;
  }
}

}  // namespace CommonNetWork
