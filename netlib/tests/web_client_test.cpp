#include "netlib/web_client.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <type_traits>
#include <vector>

#include "netlib/tests/support/canned_http_server.h"
#include "netlib/tests/support/canned_stream.h"

namespace CommonNetWork {
namespace {

using Testing::CannedFile;
using Testing::CannedHttpServer;
using Testing::CannedReply;
using Testing::CannedStream;

std::string WebTestText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string WebTestReplace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

template <class E>
std::string WebTestErrorOf(const WebClient& client) {
  try {
    if (client.Error) std::rethrow_exception(client.Error);
  } catch (const std::exception& e) {
    // No cast where none is needed: GCC 12 at -O2 -g takes the cast of a
    // reference to its own type for one that may give null, and warns.
    if constexpr (std::is_same_v<E, std::exception>) {
      return e.what();
    } else {
      if (dynamic_cast<const E*>(&e) != nullptr) return e.what();
      return std::string("other: ") + e.what();
    }
  }
  return "no error";
}

TEST(WebClientExchange, ReadsBodiesAsTheHeadDescribes) {
  struct Case {
    const char* file;
    size_t writeChunk;
    std::string body;
    bool chunked;
  } cases[] = {
      {"chunked_4_5.http", 0, "Wikipedia", true},
      {"chunked_4_5.http", 3, "Wikipedia", true},
      {"length_body.http", 1, "hello", false},
      {"no_length.http", 0, "", false},  // neither length nor chunks: no bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CannedHttpServer server({{CannedFile(c.file), c.writeChunk}});
    WebClient client(server.Url("/page?q=1"));
    ASSERT_NE(client.Connect(), nullptr) << WebTestErrorOf<std::exception>(client);
    EXPECT_EQ(client.Response->IsChunk, c.chunked);
    EXPECT_EQ(client.Response->Status.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(WebTestText(client.Response->ReadContentToEnd()), c.body);
  }
}

TEST(WebClientExchange, GetRequestCarriesPathQueryHostAndParams) {
  CannedHttpServer server({{CannedFile("length_body.http")}});
  WebClient client(server.Url("/a/b?x=1&y=2"));
  client.Request.Referer = "http://ref.example/";
  client.Request.Params().Put("X-Extra", "v");
  ASSERT_NE(client.Connect(), nullptr);
  std::string req = server.Requests().at(0);
  EXPECT_EQ(req.rfind("GET /a/b?x=1&y=2 HTTP/1.1\r\n", 0), 0u) << req;
  for (const char* line : {"\r\nHost: 127.0.0.1\r\n", "\r\nReferer: http://ref.example/\r\n",
                           "\r\nAccept-Encoding: identity\r\n", "\r\nX-Extra: v\r\n"})
    EXPECT_NE(req.find(line), std::string::npos) << line;
  EXPECT_EQ(req.substr(req.size() - 4), "\r\n\r\n");
  EXPECT_EQ(client.Response->ContentType, "text/html; charset=utf-8");
  EXPECT_EQ(client.Response->ContentLength, 5);
  EXPECT_NE(client.Response->ToString().find("Content-Length : 5\r\n"), std::string::npos);
}

TEST(WebClientExchange, PostWithoutContentSendsTheQueryAsBody) {
  CannedHttpServer server({{CannedFile("length_body.http")}});
  EXPECT_EQ(WebClient::Post(server.Url("/form?a=1&b=%E4"), ""), "hello");
  std::string req = server.Requests().at(0);
  EXPECT_EQ(req.rfind("POST /form HTTP/1.1\r\n", 0), 0u) << req;
  EXPECT_NE(req.find("\r\nContent-Length: 9\r\n"), std::string::npos);
  EXPECT_NE(req.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  EXPECT_EQ(req.substr(req.size() - 9), "a=1&b=%E4");
}

TEST(WebClientExchange, RedirectOpensANewConnectionAndKeepsTheMethod) {
  CannedHttpServer target({{CannedFile("length_body.http")}});
  CannedHttpServer first({{WebTestReplace(CannedFile("redirect_302.http"), "{origin}", target.Url(""))}});
  WebClient client(first.Url("/start"));
  client.Request.Method = HttpRequest::METHOD_POST;
  client.Request.Content = std::vector<uint8_t>{'k', '=', 'v'};
  ASSERT_NE(client.Connect(), nullptr) << WebTestErrorOf<std::exception>(client);
  EXPECT_EQ(WebTestText(client.Response->ReadContentToEnd()), "hello");
  ASSERT_EQ(target.Requests().size(), 1u);
  EXPECT_EQ(target.Requests()[0].rfind("POST /next HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(target.Requests()[0].substr(target.Requests()[0].size() - 3), "k=v");
}

TEST(WebClientExchange, RedirectLoopStopsAfterTheBound) {
  CannedHttpServer server({{"HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n"}});
  WebClient client(server.Url("/"));
  EXPECT_EQ(client.Connect(), nullptr);
  EXPECT_EQ(client.Response, nullptr);
  EXPECT_NE(WebTestErrorOf<CommonLang::InvalidOperationException>(client).find("too many redirects"),
            std::string::npos);
  server.WaitServed(kHttpMaxRedirects + 1);
  EXPECT_EQ(server.Requests().size(), static_cast<size_t>(kHttpMaxRedirects + 1));
}

TEST(WebClientExchange, FailuresSetErrorAndStillCallTheHandler) {
  struct Case {
    std::string url;
    std::string error;
  } cases[] = {
      {"ftp://127.0.0.1/x", "url must start with HTTP or HTTPS."},
      {"not a url", "Invalid URI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebClient client(c.url);
    std::promise<bool> called;
    client.ConnectAsync([&](WebClient& www) { called.set_value(www.Response == nullptr); });
    EXPECT_TRUE(called.get_future().get());
    client.Dispose();
    EXPECT_NE(WebTestErrorOf<CommonLang::ArgumentException>(client).find(c.error), std::string::npos);
    EXPECT_THROW(WebClient::Get(c.url), CommonLang::ArgumentException);
  }
}

TEST(WebClientExchange, BackgroundHelpersHandBackBodyOrNone) {
  CannedHttpServer server({{CannedFile("chunked_4_5.http")}});
  std::promise<std::optional<std::vector<uint8_t>>> got;
  WebClient::GetAsync(server.Url("/"), [&](const auto& r) { got.set_value(r); });
  auto bytes = got.get_future().get();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(WebTestText(*bytes), "Wikipedia");

  std::promise<std::optional<std::string>> posted;
  WebClient::PostAsync("ftp://127.0.0.1/", [&](const auto& r) { posted.set_value(r); });
  EXPECT_FALSE(posted.get_future().get().has_value());
}

TEST(WebClientTls, RefusesUntrustedAndDowngradesAcceptsTrusted) {
  CannedHttpServer plain({{CannedFile("length_body.http")}});
  CannedHttpServer secure({{CannedFile("length_body.http")}}, true);
  CannedHttpServer downgrade(
      {{WebTestReplace(CannedFile("redirect_302.http"), "{origin}", plain.Url(""))}}, true);

  WebClient untrusted(secure.Url("/"));
  EXPECT_EQ(untrusted.Connect(), nullptr);
  EXPECT_NE(WebTestErrorOf<TlsException>(untrusted).find("certificate"), std::string::npos);

  WebClient trusted(secure.Url("/"));
  trusted.Request.ExtraCaFile = secure.CertificateFile();
  ASSERT_NE(trusted.Connect(), nullptr) << WebTestErrorOf<std::exception>(trusted);
  EXPECT_EQ(WebTestText(trusted.Response->ReadContentToEnd()), "hello");

  WebClient checked(secure.Url("/"));  // a caller's check overrides the platform's verdict
  bool platformOk = true;
  checked.Request.OnRemoteCertificateValidation = [&](bool ok, const std::string&) {
    platformOk = ok;
    return true;
  };
  ASSERT_NE(checked.Connect(), nullptr);
  EXPECT_FALSE(platformOk);

  WebClient missingCert(secure.Url("/"));
  missingCert.Request.ExtraCaFile = secure.CertificateFile();
  missingCert.Request.Certificates = ClientCertificate{"/nonexistent.crt", "/nonexistent.key"};
  EXPECT_EQ(missingCert.Connect(), nullptr);
  EXPECT_NE(WebTestErrorOf<TlsException>(missingCert).find("client certificate"), std::string::npos);

  WebClient down(downgrade.Url("/"));
  down.Request.ExtraCaFile = downgrade.CertificateFile();
  EXPECT_EQ(down.Connect(), nullptr);
  EXPECT_NE(WebTestErrorOf<CommonLang::InvalidOperationException>(down).find("https to http"),
            std::string::npos);
  EXPECT_TRUE(plain.Requests().empty());
}

TEST(WebClientReading, ChunkedStreamAndItsLimits) {
  struct Case {
    std::string wire;
    std::string body;   // when it reads
    std::string error;  // when it fails
  } cases[] = {
      {"4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", "Wikipedia", ""},
      {"4;name=v\r\nWiki\r\n0\r\n\r\n", "", "Maybe exists 'chunk-ext' field."},
      {"zz\r\n", "", "Maybe exists 'chunk-ext' field."},
      {"1000001\r\n", "", "exceeds the cap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wire);
    for (size_t limit : {size_t{0}, size_t{1}, size_t{3}}) {
      auto stream = std::make_shared<CannedStream>(c.wire, limit);
      HttpResponse response;
      response.IsChunk = true;
      response.SetInputStream(stream);
      if (c.error.empty()) {
        EXPECT_EQ(WebTestText(response.ReadContentToEnd()), c.body);
      } else {
        try {
          response.ReadContentToEnd();
          ADD_FAILURE() << "no failure";
        } catch (const CommonLang::IOException& e) {
          EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
      }
    }
  }
}

TEST(WebClientReading, HeadAndBodyCaps) {
  std::string longHead = "HTTP/1.1 200 OK\r\nX: " + std::string(kHttpMaxHeadBytes, 'a') + "\r\n\r\n";
  CannedStream head(longHead);
  EXPECT_THROW(WebClient::ReadHead(head), CommonLang::IOException);

  std::string big = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHttpMaxBodyBytes + 1) + "\r\n\r\n";
  auto stream = std::make_shared<CannedStream>(big);
  auto response = WebClient::ReadHead(*stream);
  response->SetInputStream(stream);
  EXPECT_THROW(response->ReadContentToEnd(), CommonLang::IOException);

  auto shortBody = std::make_shared<CannedStream>("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc");
  response = WebClient::ReadHead(*shortBody);
  response->SetInputStream(shortBody);
  try {
    response->ReadContentToEnd();
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "EOF of stream");
  }
}

TEST(WebClientReading, LineAndHeaderHelpers) {
  struct LineCase {
    std::string input;
    std::string line;
  } lines[] = {{"abc\r\nrest", "abc"}, {"abc", "abc"}, {"a\rb\n\r\n", "a\rb\n"}, {"\r\n", ""}, {"x", "x"}};
  for (const LineCase& c : lines) {
    CannedStream s(c.input);
    EXPECT_EQ(WebClient::ReadLine(s), c.line) << c.input;
  }
  CannedStream empty("");
  EXPECT_THROW(WebClient::ReadLine(empty), CommonLang::IOException);

  std::optional<std::string> value;
  EXPECT_TRUE(WebClient::TryGetResponseValue("content-LENGTH:  12 ", "Content-Length", value));
  EXPECT_EQ(value, "12");
  EXPECT_TRUE(WebClient::TryGetResponseValue("Location: http://h:81/x", "Location", value));
  EXPECT_EQ(value, "http://h:81/x");
  EXPECT_FALSE(WebClient::TryGetResponseValue("X-Location: a", "Location", value));
  EXPECT_FALSE(value.has_value());
  EXPECT_EQ(WebClient::FormatPath("a\\b\\c/d"), "a/b/c/d");

  CannedStream gz("HTTP/1.1 200 OK\r\nContent-Encoding: x-GZIP\r\nTransfer-Encoding: Chunked\r\n\r\n");
  auto response = WebClient::ReadHead(gz);
  EXPECT_TRUE(response->IsGzip);
  EXPECT_TRUE(response->IsChunk);
}

}  // namespace
}  // namespace CommonNetWork
