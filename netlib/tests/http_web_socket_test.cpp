#include "netlib/http_web_socket.h"

#include <gtest/gtest.h>

#include <string>

#include "netlib/tests/support/canned_http_server.h"
#include "netlib/tests/support/canned_stream.h"

namespace CommonNetWork {
namespace {

using Testing::CannedFile;
using Testing::CannedHttpServer;
using Testing::CannedStream;

std::string FetchTestText(const HttpWebSocket::Body& body) {
  auto bytes = body->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

std::string FetchTestReplace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Every read size, so heads, chunk-size lines and chunk ends fall on every
// read boundary.
TEST(HttpWebSocketReading, AnySplitOfTheResponseReadsTheSame) {
  struct Case {
    const char* file;
    std::string body;
  } cases[] = {{"chunked_4_5.http", "Wikipedia"}, {"length_body.http", "hello"}, {"no_length.http", "hello, no length"}};
  for (const Case& c : cases) {
    std::string wire = CannedFile(c.file);
    for (size_t limit = 1; limit <= wire.size(); ++limit) {
      SCOPED_TRACE(std::string(c.file) + " limit " + std::to_string(limit));
      HttpWebSocket fetcher;
      CannedStream reader(wire, limit);
      CommonLang::MemoryStream body;
      fetcher.ProcessData(reader, body);
      EXPECT_EQ(std::string(body.Bytes().begin(), body.Bytes().end()), c.body);
      EXPECT_EQ(fetcher.HttpHeaders.ResponseStatusCode, "200");
    }
  }
}

TEST(HttpWebSocketReading, HeadFieldsAndFailures) {
  HttpWebSocket fetcher;
  fetcher.SetThisHeaders(
      "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; Charset=gbk\r\nContent-Length: 12\r\n"
      "content-encoding: GZIP\r\nTransfer-Encoding: gzip, Chunked\r\nLocation:  /x \r\n\r\n");
  EXPECT_EQ(fetcher.HttpHeaders.ResponseStatusCode, "404");
  EXPECT_EQ(fetcher.HttpHeaders.ContentType, "text/html");
  EXPECT_EQ(fetcher.HttpHeaders.Charset, "gbk");
  EXPECT_EQ(fetcher.HttpHeaders.ContentLength, 12);
  EXPECT_TRUE(fetcher.HttpHeaders.IsGzip);
  EXPECT_TRUE(fetcher.HttpHeaders.IsChunk);
  EXPECT_EQ(fetcher.HttpHeaders.Location, "/x");

  struct Case {
    std::string wire;
    std::string error;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;name=v\r\nWiki\r\n0\r\n\r\n",
       "Maybe exists 'chunk-ext' field."},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000001\r\n", "exceeds the cap"},
      {"HTTP/1.1 200 OK\r\nX: " + std::string(kHttpMaxHeadBytes, 'a') + "\r\n\r\n", "head exceeds"},
      {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHttpMaxBodyBytes + 1) + "\r\n\r\n" +
           std::string(kHttpMaxBodyBytes + 1, 'b'),
       "body exceeds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    HttpWebSocket f;
    CannedStream reader(c.wire);
    CommonLang::MemoryStream body;
    try {
      f.ProcessData(reader, body);
      ADD_FAILURE() << "no failure";
    } catch (const CommonLang::IOException& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  HttpWebSocket f;
  for (auto [text, error] : {std::pair{"", "'WithHeadersText' cannot be empty."},
                             std::pair{"\r\n\r\n", "'WithHeadersText' param format error."}}) {
    try {
      f.SetThisHeaders(text);
      ADD_FAILURE() << "no failure";
    } catch (const CommonLang::ArgumentException& e) {
      EXPECT_STREQ(e.what(), error);
    }
  }
}

TEST(HttpWebSocketRequest, TheRequestLines) {
  HttpWebSocket fetcher;
  HttpUri uri = HttpUri::Parse("http://Example.com:8080/p/q?x=1");
  std::vector<uint8_t> get = fetcher.GetSendHeaders(uri, "", "");
  std::string text(get.begin(), get.end());
  EXPECT_EQ(text.rfind("GET /p/q?x=1 HTTP/1.1\r\n", 0), 0u);
  for (const char* line : {"\r\nReferer: http://example.com:8080/p/q?x=1\r\n", "\r\nAccept-Encoding: gzip\r\n",
                           "\r\nHost: example.com\r\n", "\r\nConnection: Keep-Alive\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("Cookie:"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");

  std::vector<uint8_t> post = fetcher.GetSendHeaders(uri, "http://r/", "name=\xc3\xa9t\xc3\xa9");
  text.assign(post.begin(), post.end());
  EXPECT_EQ(text.rfind("POST ", 0), 0u);
  EXPECT_NE(text.find("\r\nContent-Length: 10\r\n\r\nname=\xc3\xa9t\xc3\xa9\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nReferer: http://r/\r\n"), std::string::npos);
}

TEST(HttpWebSocketExchange, CookiesStayWithTheirHost) {
  CannedHttpServer server({{CannedFile("set_cookie.http")}});
  HttpWebSocket fetcher;
  EXPECT_EQ(fetcher.GetHtmlUseSocket(server.Url("/login"), ""), "ok");
  EXPECT_EQ(fetcher.CookiesFor("127.0.0.1"), (std::vector<std::string>{"a=1", "sid=xyz"}));
  fetcher.GetHtmlUseSocket(server.Url("/again"), "");
  // The same port under another name is another host.
  std::string otherHost = FetchTestReplace(server.Url("/other"), "127.0.0.1", "localhost");
  fetcher.GetHtmlUseSocket(otherHost, "");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].find("Cookie:"), std::string::npos);
  EXPECT_NE(requests[1].find("\r\nCookie: a=1; sid=xyz\r\n"), std::string::npos) << requests[1];
  EXPECT_EQ(requests[2].find("Cookie:"), std::string::npos) << requests[2];
}

TEST(HttpWebSocketExchange, RedirectIsAGetWithTheOldAddressAsReferer) {
  CannedHttpServer target({{CannedFile("length_body.http")}});
  CannedHttpServer first({{FetchTestReplace(CannedFile("redirect_301.http"), "{origin}", target.Url(""))}});
  HttpWebSocket fetcher;
  EXPECT_EQ(fetcher.GetHtmlUseSocket(first.Url("/form"), "a=1"), "hello");
  EXPECT_EQ(first.Requests().at(0).rfind("POST /form HTTP/1.1\r\n", 0), 0u);
  std::string second = target.Requests().at(0);
  EXPECT_EQ(second.rfind("GET /moved HTTP/1.1\r\n", 0), 0u) << second;
  EXPECT_NE(second.find("\r\nReferer: " + first.Url("/form") + "\r\n"), std::string::npos);
  EXPECT_EQ(fetcher.HttpHeaders.Location, "");
}

TEST(HttpWebSocketExchange, GzipBodiesComeBackDecompressed) {
  std::string page = CannedFile("page.html");
  for (const char* file : {"gzip_body.http", "gzip_chunked.http"}) {
    SCOPED_TRACE(file);
    CannedHttpServer server({{CannedFile(file), 1500}});
    HttpWebSocket::Body body = HttpWebSocket::GetImageUseSocket(server.Url("/"), "", "");
    EXPECT_EQ(FetchTestText(body), page);
  }
  std::string wire = CannedFile("gzip_body.http");
  std::span<const uint8_t> packed(reinterpret_cast<const uint8_t*>(wire.data()) + wire.find("\r\n\r\n") + 4,
                                  wire.size() - wire.find("\r\n\r\n") - 4);
  EXPECT_EQ(InflateGzip(packed).size(), page.size());
  EXPECT_NO_THROW(InflateGzip(packed, static_cast<int32_t>(page.size())));
  EXPECT_THROW(InflateGzip(packed, static_cast<int32_t>(page.size()) - 1), CommonLang::IOException);
  EXPECT_THROW(InflateGzip(packed.first(packed.size() - 9)), CommonLang::IOException);
}

TEST(HttpWebSocketExchange, LengthlessBodyOnAKeptOpenConnectionEndsWhenQuiet) {
  CannedHttpServer server({{CannedFile("no_length.http"), 0, true}});
  HttpWebSocket fetcher;
  fetcher.TimeOut = 1;
  EXPECT_EQ(fetcher.GetHtmlUseSocket(server.Url("/"), ""), "hello, no length");
}

TEST(HttpWebSocketExchange, FailuresBecomeResultTexts) {
  HttpWebSocket fetcher;
  int closedPort = 0;
  {
    CannedHttpServer gone({});
    closedPort = gone.Port();
  }
  EXPECT_EQ(fetcher.GetHtmlUseSocket("http://127.0.0.1:" + std::to_string(closedPort) + "/", ""),
            ";;111;;ConnectionRefused;;Connection refused");
  EXPECT_EQ(fetcher.GetHtmlUseSocket("ftp://127.0.0.1/", ""), ";;url must start with HTTP or HTTPS.");
  EXPECT_EQ(fetcher.GetHtmlUseSocket("", ""), ";;'Url' cannot be empty.");

  CannedHttpServer loop({{"HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n"}});
  EXPECT_EQ(fetcher.GetHtmlUseSocket(loop.Url("/"), ""), "302;;too many redirects (more than 10)");
  loop.WaitServed(kHttpMaxRedirects + 1);
  EXPECT_EQ(loop.Requests().size(), static_cast<size_t>(kHttpMaxRedirects + 1));
  EXPECT_THROW(fetcher.unGzip(nullptr), CommonLang::ArgumentNullException);
}

TEST(HttpWebSocketTls, RefusesUntrustedAndDowngrades) {
  CannedHttpServer plain({{CannedFile("length_body.http")}});
  CannedHttpServer secure({{CannedFile("length_body.http")}}, true);
  CannedHttpServer downgrade({{FetchTestReplace(CannedFile("redirect_302.http"), "{origin}", plain.Url(""))}}, true);

  HttpWebSocket untrusted;
  std::string text = untrusted.GetHtmlUseSocket(secure.Url("/"), "");
  EXPECT_EQ(text.rfind(";;The remote certificate is invalid", 0), 0u) << text;

  HttpWebSocket trusted;
  trusted.ExtraCaFile = secure.CertificateFile();
  EXPECT_EQ(trusted.GetHtmlUseSocket(secure.Url("/"), ""), "hello");

  HttpWebSocket down;
  down.ExtraCaFile = downgrade.CertificateFile();
  text = down.GetHtmlUseSocket(downgrade.Url("/"), "");
  EXPECT_NE(text.find("refused redirect from https to http"), std::string::npos) << text;
  EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
}  // namespace CommonNetWork
