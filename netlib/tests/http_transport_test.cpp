#include "netlib/http_transport.h"

#include <gtest/gtest.h>

#include <string>

namespace CommonNetWork {
namespace {

TEST(HttpUriTest, ParseAndResolve) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    int32_t port;
    const char* pathAndQuery;
    const char* absolute;
  } cases[] = {
      {"http://Example.COM", "http", "example.com", 80, "/", "http://example.com/"},
      {"HTTPS://h:8443/a/b?x=1#frag", "https", "h", 8443, "/a/b?x=1", "https://h:8443/a/b?x=1"},
      {"http://user@h:80/p", "http", "h", 80, "/p", "http://h/p"},
      {"http://[::1]:81/v6", "http", "::1", 81, "/v6", "http://[::1]:81/v6"},
      {"ftp://h/f", "ftp", "h", 80, "/f", "ftp://h:80/f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HttpUri uri = HttpUri::Parse(c.text);
    EXPECT_EQ(uri.Scheme, c.scheme);
    EXPECT_EQ(uri.Host, c.host);
    EXPECT_EQ(uri.Port, c.port);
    EXPECT_EQ(uri.PathAndQuery(), c.pathAndQuery);
    EXPECT_EQ(uri.AbsoluteUri(), c.absolute);
  }
  for (const char* bad : {"", "no scheme", "http://", "http://h:99999/", "http://h:x/", "http://[::1/",
                          "http://[::1]x/", "http://[::1]:80:90/", "http://a:b:80/", "http://a b/", "http://a]/"})
    EXPECT_THROW(HttpUri::Parse(bad), CommonLang::ArgumentException) << bad;

  HttpUri base = HttpUri::Parse("https://h:8443/dir/page?q=1");
  EXPECT_EQ(base.Resolve("/other?z").AbsoluteUri(), "https://h:8443/other?z");
  EXPECT_EQ(base.Resolve("sib").AbsoluteUri(), "https://h:8443/dir/sib");
  EXPECT_EQ(base.Resolve("http://x/y").AbsoluteUri(), "http://x/y");
  // What a server's Location may carry beyond those.
  EXPECT_EQ(base.Resolve("/next#part").AbsoluteUri(), "https://h:8443/next");
  EXPECT_EQ(base.Resolve("/go?to=http://x/y").AbsoluteUri(), "https://h:8443/go?to=http://x/y");
  EXPECT_EQ(base.Resolve("//other:81/z").AbsoluteUri(), "https://other:81/z");
}

}  // namespace
}  // namespace CommonNetWork
