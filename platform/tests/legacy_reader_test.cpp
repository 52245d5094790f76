// The legacy reader over every address form it takes: network addresses
// against a real loopback resource server, file addresses, plain paths
// and package entries, readable or not.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/tests/support/temp_dir.h"
#include "platform/web/legacy_reader.h"
#include "resources/testing/loopback_resource_server.h"
#include "resources/testing/web_testing.h"

namespace {

namespace fs = std::filesystem;
using Platform::Web::LegacyReader;
using ResTesting::LoopbackResourceServer;

// Parent directories are made first because an ofstream does not create them. Binary mode keeps
// the bytes unchanged, and the temporary stream closes at the end of the statement, so the file is
// complete when the reader opens it.
void ReaderWrite(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(LegacyReaderTest, ReadsEveryAddressFormOrSaysWhyNot) {
  CommonLang::testing::TempDir dir;
  const fs::path pkg = dir.Path() / "pkg";
  ReaderWrite(dir.Path() / "cdn/v/Version.dat", "served");
  ReaderWrite(dir.Path() / "cdn/v/slow.dat", "slow");
  ReaderWrite(dir.Path() / "cdn/v/cut.dat", "0123456789");
  ReaderWrite(pkg / "assets/ABVersion.dat", "packaged");
  ReaderWrite(pkg / "assets/bundle/ui.ab", "ui");
  ReaderWrite(dir.Path() / "data/Version.dat", "local");
  // This file really exists where "assets/../../secret.dat" leads from pkg, so the failure of that
  // row comes from leaving the package and not from a missing file.
  ReaderWrite(dir.Path() / "secret.dat", "outside the package");
  LoopbackResourceServer server(dir.Path() / "cdn");
  server.SetNotFound("/v/Version.dat.404");
  // Far longer than the shortened time-out of 0.2 s, so this read ends by time-out.
  server.SetDelay("/v/slow.dat", std::chrono::seconds(3));
  // Cut at 4 of 10 bytes: a short body has to end as an error and not as a successful read of
  // "0123".
  server.SetTruncated("/v/cut.dat", 4);
  server.SetDropped("/v/dropped.dat");
  // The part after "!/" names the entry inside the package; pkg is a plain directory here. The
  // malformed row below lacks the "!".
  const std::string package = "jar:file://" + pkg.string() + "!/assets/";
  struct Row {
    std::string address;
    std::string bytes;  // what a successful read yields
    std::string error;  // a part of the failure text; empty: success
  };
  // Two rows read the same local file, once with the file scheme and once as a plain path. The
  // directory row shows that a path which exists but is no file fails too.
  const Row rows[] = {
      {server.Url("/v/Version.dat"), "served", ""},
      {server.Url("/v/Version.dat.404"), "", "404"},
      {LoopbackResourceServer::RefusedUrl("/v/Version.dat"), "", "Cannot connect to destination"},
      {server.Url("/v/slow.dat"), "", "Request timeout"},
      {server.Url("/v/cut.dat"), "", "partial"},
      {server.Url("/v/dropped.dat"), "", "Empty reply"},
      {package + "ABVersion.dat", "packaged", ""},
      {package + "bundle/ui.ab", "ui", ""},
      {package + "missing.dat", "", "missing.dat"},
      {package + "../../secret.dat", "", "secret.dat"},
      {"jar:file://" + pkg.string() + "/assets/ABVersion.dat", "", "Malformed package address"},
      {"file://" + (dir.Path() / "data/Version.dat").string(), "local", ""},
      {(dir.Path() / "data/Version.dat").string(), "local", ""},
      {(dir.Path() / "data/missing.dat").string(), "", "missing.dat"},
      {(dir.Path() / "data").string(), "", "data"},
      {"ftp://127.0.0.1/Version.dat", "", "Unsupported address"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    // Failing network reads get a short time-out (100 s become 0.2 s).
    std::optional<ResTesting::ScopedTimeoutScale> scale;
    // Only rows that expect an error are shortened; successful reads keep the full time-out, so a
    // slow machine does not fail them. The scale ends with each row.
    if (!row.error.empty()) scale.emplace(0.002f);
    // Open gives a reader even for malformed or unsupported addresses; the failure is told through
    // Error once polling ends.
    auto reader = LegacyReader::Open(row.address);
    ASSERT_TRUE(ResTesting::PollUntilDone(*reader));
    EXPECT_TRUE(reader->IsDone());
    if (row.error.empty()) {
      EXPECT_EQ(reader->Error(), "");
      EXPECT_EQ(reader->Bytes(), row.bytes);
      EXPECT_EQ(reader->Progress(), 1.0f);
    } else {
      // Only a part is compared, since the full text may also carry details such as the path.
      EXPECT_NE(reader->Error().find(row.error), std::string::npos) << reader->Error();
    }
  }
}

TEST(LegacyReaderTest, DisposeEndsANetworkReadInProgress) {
  CommonLang::testing::TempDir dir;
  ReaderWrite(dir.Path() / "slow.dat", "slow");
  LoopbackResourceServer server(dir.Path());
  server.SetDelay("/slow.dat", std::chrono::seconds(3));
  auto reader = LegacyReader::Open(server.Url("/slow.dat"));
  // Waits until the server has seen the request, so that Dispose meets a read in flight and not
  // one that has yet to start.
  ASSERT_TRUE(ResTesting::PollUntilRequested(*reader, server));
  // The answer is held back for 3 s, so the read is still open and has no progress.
  EXPECT_FALSE(reader->Poll());
  EXPECT_EQ(reader->Progress(), 0.0f);
  // The time-out is not shortened here, so the error below can only come from Dispose, which ends
  // the read without waiting for the server.
  reader->Dispose();
  EXPECT_TRUE(reader->IsDone());
  EXPECT_EQ(reader->Error(), "Request aborted");
}

}  // namespace
