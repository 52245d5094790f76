#include "netlib/base_net_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "netlib/net_session.h"
#include "netlib/receive_buffer.h"

namespace CommonNetWork {
namespace {

using CommonLang::New;
using CommonLang::Str;

TEST(BaseNetSessionTest, ToStringOfANeverOpenedSessionHasAnEmptyAddress) {
  auto session = New<NetSession>();
  EXPECT_EQ(session->ToString(), Str("Session[](" + std::to_string(session->GetHashCode()) + ")"));
}

TEST(BaseNetSessionTest, DisposeOfANeverOpenedSessionFindsNothingToClose) {
  auto session = New<NetSession>();
  EXPECT_NO_THROW(session->Dispose());
  EXPECT_FALSE(session->Close());
  EXPECT_FALSE(session->IsConnected());
  EXPECT_EQ(session->TotalRecvBytes(), 0);
  EXPECT_EQ(session->TotalSentPackages(), 0);
}

TEST(BaseNetSessionTest, AttributesAreStoredReplacedAndRemovedByKey) {
  auto session = New<NetSession>();
  EXPECT_FALSE(session->ContainsAttribute(Str("room")));
  EXPECT_THROW(session->GetAttribute(Str("room")), CommonLang::KeyNotFoundException);

  session->SetAttribute(Str("room"), CommonLang::Dyn(int32_t{7}));
  session->SetAttribute(Str("room"), CommonLang::Dyn(int32_t{8}));
  EXPECT_TRUE(session->ContainsAttribute(Str("room")));
  EXPECT_EQ(session->GetAttribute(Str("room")).Signed(), 8);
  EXPECT_EQ(session->GetAttributeKeys(), std::vector<Str>{Str("room")});

  session->RemoveAttribute(Str("room"));
  EXPECT_FALSE(session->ContainsAttribute(Str("room")));
  EXPECT_TRUE(session->GetAttributeKeys().empty());
}

struct ReceiveBufferOverCase {
  const char* name;
  int32_t put;
  int32_t read;
  // Expected after Over.
  int64_t remaining;
  int64_t position;
  std::vector<uint8_t> front;
};

TEST(ReceiveBufferTest, OverKeepsOnlyTheUnreadBytesAtTheStart) {
  const ReceiveBufferOverCase cases[] = {
      {"part read", 10, 4, 6, 0, {4, 5, 6, 7, 8, 9}},
      {"all read", 10, 10, 0, 0, {}},
      {"nothing read", 10, 0, 10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiveBuffer buffer(4);
    std::vector<uint8_t> data;
    for (int i = 0; i < c.put; ++i) data.push_back(static_cast<uint8_t>(i));
    buffer.Put(data, 0, c.put);
    EXPECT_EQ(buffer.Stream().Position(), 0);
    std::vector<uint8_t> sink(static_cast<size_t>(c.read));
    ASSERT_EQ(buffer.Stream().Read(sink), c.read);

    buffer.Over();
    EXPECT_EQ(buffer.Remaining(), c.remaining);
    EXPECT_EQ(buffer.Stream().Position(), c.position);
    std::vector<uint8_t> front(static_cast<size_t>(buffer.Remaining()));
    ASSERT_EQ(buffer.Stream().Read(front), static_cast<int32_t>(front.size()));
    EXPECT_EQ(front, c.front);
  }
}

TEST(ReceiveBufferTest, PutAppendsAfterUnreadBytesAndKeepsTheReadPosition) {
  ReceiveBuffer buffer(2);
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
  buffer.Put(data, 1, 2);
  uint8_t first = 0;
  ASSERT_EQ(buffer.Stream().Read(std::span<uint8_t>(&first, 1)), 1);
  buffer.Put(data, 3, 2);
  EXPECT_EQ(buffer.Stream().Position(), 1);
  EXPECT_EQ(buffer.Remaining(), 3);
  EXPECT_THROW(buffer.Put(data, 4, 2), CommonLang::ArgumentOutOfRangeException);
  EXPECT_EQ(buffer.Remaining(), 3);
  buffer.Begin();
  EXPECT_EQ(buffer.Remaining(), 4);
}

}  // namespace
}  // namespace CommonNetWork
