// Both clients offer a client certificate only when the caller sets one,
// and then exactly that one, to a server that asks for any.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "netlib/http_web_socket.h"
#include "netlib/tests/support/canned_http_server.h"
#include "netlib/web_client.h"

namespace CommonNetWork {
namespace {

using Testing::CannedFile;
using Testing::CannedHttpServer;

class ClientCertificateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mCert.CertificateFile = Testing::CannedTempPath(".crt");
    mCert.PrivateKeyFile = Testing::CannedTempPath(".key");
    Testing::CannedMakeCertificate(mCert.CertificateFile, mCert.PrivateKeyFile, "netlib-test-client");
  }
  void TearDown() override {
    std::remove(mCert.CertificateFile.c_str());
    std::remove(mCert.PrivateKeyFile.c_str());
  }
  ClientCertificate mCert;
};

TEST_F(ClientCertificateTest, OfferedOnlyWhenSetAndThenExactlyThatOne) {
  for (bool set : {false, true}) {
    SCOPED_TRACE(set ? "set" : "not set");
    CannedHttpServer server({{CannedFile("length_body.http")}}, true, true);

    WebClient client(server.Url("/"));
    client.Request.ExtraCaFile = server.CertificateFile();
    if (set) client.Request.Certificates = mCert;
    ASSERT_NE(client.Connect(), nullptr);
    client.Dispose();

    HttpWebSocket fetcher;
    fetcher.ExtraCaFile = server.CertificateFile();
    if (set) fetcher.Certificate = mCert;
    EXPECT_EQ(fetcher.GetHtmlUseSocket(server.Url("/"), ""), "hello");

    server.WaitServed(2);
    std::string expected = set ? "netlib-test-client" : "";
    EXPECT_EQ(server.ClientCertificateNames(), (std::vector<std::string>{expected, expected}));
  }
}

TEST_F(ClientCertificateTest, SelectionCallbackPicksTheOffer) {
  CannedHttpServer server({{CannedFile("length_body.http")}}, true, true);
  ClientCertificate other{Testing::CannedTempPath(".crt"), Testing::CannedTempPath(".key")};
  Testing::CannedMakeCertificate(other.CertificateFile, other.PrivateKeyFile, "netlib-other");
  WebClient client(server.Url("/"));
  client.Request.ExtraCaFile = server.CertificateFile();
  client.Request.Certificates = mCert;
  std::string askedFor;
  client.Request.OnLocalCertificateValidation = [&](const std::string& host, const ClientCertificate&) {
    askedFor = host;
    return other;
  };
  ASSERT_NE(client.Connect(), nullptr);
  client.Dispose();
  server.WaitServed(1);
  EXPECT_EQ(askedFor, "127.0.0.1");
  EXPECT_EQ(server.ClientCertificateNames(), (std::vector<std::string>{"netlib-other"}));
  std::remove(other.CertificateFile.c_str());
  std::remove(other.PrivateKeyFile.c_str());
}

}  // namespace
}  // namespace CommonNetWork
