// The frame codec and the frame reader: goldens written from the frame
// rules, receive routing between the two bridges, and the size caps.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "net/game_frame.h"
#include "net/message_bridge.h"
#include "net/tests/net_test_support.h"
#include "net/testing/loopback_game_server.h"
#include "net/testing/memory_net_stream.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/pb_registry.h"
#include "tolvane_paths.h"

namespace {

using NetTesting::MemoryNetStream;

// Checks the wire format against golden rows in both directions and drives GameFrameReader over
// in-memory streams. A "send" row goes from text to message to the bytes a bridge writes; the
// other rows go from bytes through the reader into a bridge's queue and out to a callback. The
// fixture's two bridges live for a whole test, so each case has to drain them before the next one
// counts what is queued. The last test feeds oversized and damaged input, which must end in an
// exception with nothing queued.
struct FrameGolden {
  std::string direction;
  std::string nameSpace;
  std::string fullName;
  std::string text;
  std::string frame;
};

// Turns each pair of digits into one byte, so "0aff" gives 0x0a and 0xff. A single digit left at
// the end is ignored, and a pair such as "zz" makes std::stoi throw.
std::string FrameFromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// A file that cannot be opened gives no rows rather than an error, so the caller has to check how
// many came back.
std::vector<FrameGolden> FrameGoldens() {
  std::ifstream in(std::string(TOLVANE_TESTDATA) + "/net/game_frames.txt");
  std::vector<FrameGolden> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream split(line);
    std::string cell;
    while (std::getline(split, cell, '\t')) cells.push_back(cell);
    // A row of four cells has no message text, which is how an empty message is written. The blank
    // goes in at index 3 and moves the hex to index 4, where the code below expects it.
    if (cells.size() == 4) cells.insert(cells.begin() + 3, "");
    // Lines with any other number of cells are skipped without a word.
    if (cells.size() != 5) continue;
    rows.push_back({cells[0], cells[1], cells[1] + "." + cells[2], cells[3], FrameFromHex(cells[4])});
  }
  return rows;
}

// Returns null both for a type the registry lacks and for text that does not parse. The prototype
// stays with the factory; only the object from New() belongs to the caller.
std::shared_ptr<google::protobuf::Message> FrameParseText(const FrameGolden& row) {
  const google::protobuf::Descriptor* type = PbRegistry::FindByFullName(row.fullName);
  if (type == nullptr) return nullptr;
  std::shared_ptr<google::protobuf::Message> message(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
  if (!google::protobuf::TextFormat::ParseFromString(row.text, message.get())) return nullptr;
  return message;
}

class FrameTestFixture : public ::testing::Test {
 protected:
  void SetUp() override { Fun::NoticeLv.store(0); }
  void TearDown() override { Fun::NoticeLv.store(4); }

  // Reads every frame of `bytes`; the first failure ends the reading.
  void ReadAll(const std::string& bytes, size_t chunk = SIZE_MAX) {
    // The stream is kept in a member so that a test can ask for its largest read afterwards.
    input = std::make_shared<MemoryNetStream>(bytes, chunk);
    GameFrameReader reader(input, game, im);
    try {
      // Only an exception leaves this loop. The end of the stream is the expected one; any other
      // kind escapes and fails the test.
      for (;;) reader.Read();
    } catch (const GameFrameReader::EndOfStream&) {
    }
  }
  // Dispatches what `bridge` holds; the first message of `type`.
  static std::shared_ptr<google::protobuf::Message> Take(MessageBridge& bridge,
                                                         const google::protobuf::Descriptor* type) {
    std::shared_ptr<google::protobuf::Message> taken;
    // Earlier callbacks are removed first, so that none of them can claim the message.
    bridge.ResetAllCalls();
    bridge.connected = true;
    bridge.CatchByLua(std::make_shared<MessageBridge::MsgPackage>(
        type, MessageBridge::RepCallback([&taken](const MessageBridge::MessagePtr& m) { return taken = m, true; }),
        true));
    bridge.Update();
    // The callback writes to the local `taken` by reference, so it must be gone before this
    // function returns.
    bridge.ResetAllCalls();
    return taken;
  }
  bool Logged(const std::string& part) const { return NetTestSupport::Logged(logs, part); }

  Platform::Engine::LogCapture logs;
  std::shared_ptr<MessageBridge> game = std::make_shared<MessageBridge>("gamepb", true);
  std::shared_ptr<MessageBridge> im = std::make_shared<MessageBridge>("impb", false);
  std::shared_ptr<MemoryNetStream> input;
};

TEST_F(FrameTestFixture, GoldenFramesMatchByteForByte) {
  const std::vector<FrameGolden> rows = FrameGoldens();
  // Without a minimum, a missing or emptied golden file would pass with no row compared.
  ASSERT_GE(rows.size(), 8u);
  for (const FrameGolden& row : rows) {
    SCOPED_TRACE(row.direction + " " + row.fullName + " " + row.text);
    const auto message = FrameParseText(row);
    ASSERT_NE(message, nullptr);
    if (row.direction == "send") {
      auto out = std::make_shared<MemoryNetStream>();
      MessageBridge bridge(row.nameSpace, false);
      bridge.SetStream(out);
      bridge.OnConnected();
      bridge.SendCall(*message, nullptr, nullptr);
      EXPECT_EQ(out->Written(), row.frame);
    } else {
      const auto header = GameFrame::DecodeHeader(row.frame);
      EXPECT_EQ(header.length, row.frame.size() - GameFrame::kHeaderSize);  // the size as it travels
      ReadAll(row.frame);
      MessageBridge& target = row.nameSpace == "impb" ? *im : *game;
      const auto taken = Take(target, message->GetDescriptor());
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(taken->GetDescriptor()->full_name(), row.fullName);
      EXPECT_EQ(taken->SerializeAsString(), message->SerializeAsString());
      // The other bridge must stay empty, which shows that the frame went to one side only.
      EXPECT_EQ((row.nameSpace == "impb" ? *game : *im).QueuedCount(), 0u);
    }
  }
}

TEST_F(FrameTestFixture, ReceivedFramesAreRoutedByTheirIds) {
  using NetTesting::LoopbackGameServer;
  gamepb::EnterQXGameRep rep;
  rep.set_curtime(42);
  const std::string body = rep.SerializeAsString();
  struct Route {
    const char* name;
    std::string frame;
    size_t game;
    size_t im;
    const char* line;  // a log line it writes ("" for none expected)
  };
  // The bad body is 0x12, a length-delimited field 2, and then a length of 5 with only two bytes
  // behind it, so parsing runs out of data. Its literal is written in two parts because "a" and
  // "b" are hex digits and would otherwise be read into the \x05 escape.
  const Route routes[] = {
      {"a pong with a body is consumed", LoopbackGameServer::EncodeFrame(990001, "xyz"), 0, 0, "Recv:  gamepb.PingRep  ID:  990001  ,Size:  3"},
      {"a chat id goes to the chat bridge", LoopbackGameServer::EncodeFrame(440002, ""), 0, 1, ""},
      {"a game id goes to the game bridge", LoopbackGameServer::EncodeFrame(1410, body), 1, 0, ""},
      {"a class-less id is dropped", LoopbackGameServer::EncodeFrame(14009, "\x08\x01"), 0, 0, ""},
      {"an id outside both tables is dropped", LoopbackGameServer::EncodeFrame(10227, body), 0, 0, ""},
      {"a bad body is dropped with a line", LoopbackGameServer::EncodeFrame(1410, "\x12\x05" "ab"), 0, 0,
       "Serializer Error gamepb.EnterQXGameRep"},
      {"an empty body is an empty message", LoopbackGameServer::EncodeFrame(1410, ""), 1, 0, ""},
      {"a gzip body is inflated", LoopbackGameServer::EncodeFrame(1410, body, true), 1, 0, ""},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.name);
    logs.Clear();
    // Both heartbeat fields start away from their idle values, so that the reader's reset of them
    // can be seen even for dropped frames.
    game->reqP = true;
    game->heartTryCount = 2;
    ReadAll(r.frame);
    EXPECT_EQ(game->QueuedCount(), r.game);
    EXPECT_EQ(im->QueuedCount(), r.im);
    EXPECT_FALSE(game->reqP);  // every frame is a sign of life
    EXPECT_EQ(game->heartTryCount, 0);
    if (*r.line != '\0') {
      EXPECT_TRUE(Logged(r.line));
    } else {
      for (const auto& entry : logs.Entries()) EXPECT_NE(entry.type, Platform::Engine::LogType::Error) << entry.text;
    }
    // Pumping both bridges empties their queues, so the counts of the next row start from zero.
    game->connected = im->connected = true;
    game->Update();
    im->Update();
  }
}

TEST_F(FrameTestFixture, ReaderReassemblesAndReadsAtMostItsBuffer) {
  gamepb::EnterQXGameReq big;
  // 3000 characters make the body span several pieces at each chunk size up to 1025; at size 1
  // even the header arrives byte by byte.
  big.set_token(std::string(3000, 't'));
  const std::string frame = NetTesting::LoopbackGameServer::EncodeFrame(1409, big.SerializeAsString());
  for (const size_t chunk : {size_t{1}, size_t{3}, size_t{1023}, size_t{1025}, SIZE_MAX}) {
    SCOPED_TRACE(chunk);
    // Two frames back to back show that the reader stops at the end of the first without losing
    // the start of the second.
    ReadAll(frame + frame, chunk);
    EXPECT_EQ(game->QueuedCount(), 2u);
    EXPECT_LE(input->LargestRead(), GameFrame::kReadBufferSize);
    game->Reset();
    game->connected = true;
    game->Update();
  }
}

TEST_F(FrameTestFixture, CapsEndTheReadBeforeAllocating) {
  // The length bytes are little-endian 0xFFFFFFF0, almost 4 GiB, and the id bytes are 0x0582,
  // which is 1410. The explicit size of 4 keeps the zero bytes that a plain literal would end at.
  const std::string huge = std::string("\xf0\xff\xff\xff", 4) + std::string("\x82\x05\x00\x00", 4);
  const std::string bomb =
      NetTesting::LoopbackGameServer::EncodeFrame(1410, std::string(GameFrame::kMaxInflatedLength + 1, '\0'), true);
  // The compressed frame fits the body cap, so only the check on the inflated size can refuse it.
  ASSERT_LT(bomb.size(), GameFrame::kMaxBodyLength);
  for (const std::string* frame : {&huge, &bomb}) {
    auto stream = std::make_shared<MemoryNetStream>(*frame);
    GameFrameReader reader(stream, game, im);
    EXPECT_THROW(reader.Read(), GameFrame::GameFrameError);
    EXPECT_EQ(game->QueuedCount(), 0u);
  }
  EXPECT_EQ(GameFrame::Decompress(""), "");
  EXPECT_THROW(GameFrame::Decompress("not gzip"), GameFrame::GameFrameError);
  const std::string member = NetTesting::LoopbackGameServer::Gzip("abc");
  // A gzip stream may hold several members in a row, and each one has to be inflated, not just the
  // first.
  EXPECT_EQ(GameFrame::Decompress(member + member), "abcabc");
  // A gzip member ends in an eight-byte trailer of checksum and length. Cutting three bytes leaves
  // "abc" whole but the trailer short, which must still count as an error.
  EXPECT_THROW(GameFrame::Decompress(member.substr(0, member.size() - 3)), GameFrame::GameFrameError);
}

}  // namespace
