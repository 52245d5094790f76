/*
 * Runs a table of small operations on the base library and compares the text each one gives with a
 * fixed expected text. AllChecks pairs each operation with its name and expected result, and
 * RunSelfCheck runs them in table order. A wrong result or a std::exception counts as one failure
 * and the remaining checks still run. The operations build their own objects, but the type lookup
 * relies on AllChecks having touched its type first.
 */
#include "app/cli/self_check.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/ext/c_md5.h"
#include "base/io/io_util.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/math/random.h"
#include "base/containers/atomic_cells.h"
#include "base/containers/fast_link_list.h"
#include "base/containers/hash_map.h"
#include "base/containers/min_heap.h"
#include "base/containers/state.h"
#include "base/containers/sync_message_queue.h"
#include "base/io/byte_buffer.h"
#include "base/lang/composite_format.h"
#include "base/lang/console.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "base/log/logger_factory.h"

namespace tolvane {
namespace {

using namespace CommonLang;

// Results are compared as whole strings, so a check has to put everything it wants verified into
// its text.
struct Check {
  const char* name;
  std::function<std::string()> run;  // returns the observed result
  std::string expected;
};

// The expected 1,6,5,4 shows that freed slots are reused, the last freed first: 5 takes the slot
// of 3, then 6 takes the slot of 2, and the keys are listed in slot order.
std::string HashMapOrder() {
  HashMap<int32_t, int32_t> map;
  for (int k = 1; k <= 4; ++k) map.Put(k, k);
  map.Remove(2);
  map.Remove(3);
  map.Put(5, 5);
  map.Put(6, 6);
  std::string out;
  for (int32_t k : map.Keys()) out += (out.empty() ? "" : ",") + std::to_string(k);
  return out;
}

// All values compare as equal, so the order they leave the heap in is the heap's own doing; `name`
// only tells them apart.
struct Tied {
  char name;
  int CompareTo(const Tied&) const { return 0; }
  bool operator==(const Tied& o) const { return name == o.name; }
};

// The expected acb is the order of an array heap that moves its last item to the root: once a is
// gone, c takes its place, and b, being equal, does not displace it.
std::string MinHeapTies() {
  MinHeap<Tied> heap;
  for (char c : {'a', 'b', 'c'}) heap.Add(Tied{c});
  std::string out;
  while (heap.Count() > 0) out += heap.Pop().name;
  return out;
}

struct Node : FastLinkNode {
  explicit Node(int v) : value(v) {}
  int value;
};

std::string LinkListRemoval() {
  // The list links these nodes by pointer, so they are declared before it and outlive it.
  Node a(1), b(2), c(3);
  FastLinkList<Node> list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  list.Remove(&b);
  std::string out;
  for (Node* n : list) out += std::to_string(n->value);
  return out;
}

// Two items wait before there is a listener and one comes after. In the expected 123/0, the 0
// shows that delivered items also leave the queue.
std::string QueueListener() {
  SyncMessageQueue<int> queue;
  queue.Enqueue(1);
  queue.Enqueue(2);
  std::string out;
  queue.SetListener([&](const int& v) { out += std::to_string(v); });
  queue.Enqueue(3);  // delivers the waiting items too, oldest first
  return out + "/" + std::to_string(queue.Count());
}

// Each thread adds 100000; a lost update would leave the total below 200000. Both are joined
// before the value is read.
std::string AtomicThreads() {
  AtomicInteger cell(0);
  auto work = [&] {
    for (int i = 0; i < 100000; ++i) ++cell;
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  return std::to_string(cell.Value());
}

// Changing 1 to 1 reports false and 1 to 2 reports true. The last call succeeds because the state
// is 2 by then, as its first argument asks.
std::string StateChanges() {
  State<int> state(1);
  const bool same = state.ChangeState(1);
  const bool other = state.ChangeState(2);
  const bool compared = state.CompareChangeState(2, 3);
  return fmt::format("{},{},{}", same, other, compared);
}

// The capture is opened before the logger is fetched and written to, so both lines fall inside it.
// The expected text holds the logger's name but no level.
std::string LoggerLine() {
  ScopedConsoleCapture capture;
  auto log = LoggerFactory::GetLogger("TemplateManager");
  log->Warn("x");
  log->InfoFormat("a{0}", 5);
  std::string out;
  for (const auto& line : capture.TakeLines()) out += (out.empty() ? "" : "|") + line;
  return out;
}

// Three puts leave the position at 3; Flip makes that the limit and returns the position to 0,
// while the capacity stays 16.
std::string ByteBufferFlip() {
  auto buf = ByteBuffer::Allocate(16);
  for (uint8_t b : {1, 2, 3}) buf->Put(b);
  buf->Flip();
  return buf->ToString().str();
}

// The name is asked for in another letter case than the expected full name, so this covers lookup
// without regard to case as well as the constructed type.
std::string TypeLookup() {
  const TypeMeta* t = TypeRegistry::Global().FindType("commonlang.list`1[INT32]");
  return t == nullptr ? "none" : t->FullName();
}

// Expected bytes: -64 becomes 64 * 2 + 1 = 129, with the sign in the lowest bit, written seven
// bits at a time as 81 01. The default Str gives FF FF, and 258 is 02 01 00 00, lowest byte first.
std::string StreamBytes() {
  MemoryStream ms;
  OutputStream out(&ms, nullptr);
  out.PutVS32(-64);
  out.PutUTF(Str());
  out.PutS32(258);
  std::string hex;
  for (uint8_t b : ms.Bytes()) hex += fmt::format("{:02X}", b);
  return hex;
}

// Pins the first number drawn for seed 0, so a change to the generator or its seeding shows here.
std::string RandomCheck() {
  Random random(0);
  return std::to_string(random.Next());
}

std::string Md5Check() {
  const std::string_view abc = "abc";
  return CMD5::CalculateMD5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(abc.data()), abc.size())).str();
}

// The bytes wrap at 256, so i = 37 gives 259 - 256 = 3. Null and length are tested before
// std::equal, which is given only one end and would otherwise read past a shorter result.
std::string GzipRoundTrip() {
  auto data = New<ByteArray>(5000);
  for (int32_t i = 0; i < data->Length(); ++i) (*data)[i] = static_cast<uint8_t>(i * 7);
  auto back = IOUtil::Unzip(IOUtil::Zip(data));
  return back != nullptr && back->Length() == 5000 && std::equal(back->begin(), back->end(), data->begin()) ? "same"
                                                                                                             : "differs";
}

std::vector<Check> AllChecks() {
  (void)TypeOf<List<int32_t>>();
  // In the str check, h, a two-byte letter and a four-byte emoji make 7 UTF-8 bytes but 1 + 1 + 2
  // = 4 UTF-16 units.
  return {
      {"format.composite", [] { return Format("{0}-{1:X8}-{2:F2}", {7, -1, 2.5}); }, "7-FFFFFFFF-2.50"},
      {"str.utf16_length", [] { return std::to_string(Str("h\xC3\xA9\xF0\x9F\x98\x80").Length()); }, "4"},
      {"hashmap.slot_order", HashMapOrder, "1,6,5,4"},
      {"minheap.tie_order", MinHeapTies, "acb"},
      {"linklist.remove", LinkListRemoval, "13"},
      {"syncqueue.listener", QueueListener, "123/0"},
      {"atomic.two_threads", AtomicThreads, "200000"},
      {"state.change", StateChanges, "false,true,true"},
      {"logger.console_line", LoggerLine, "TemplateManager - x|TemplateManager - a5"},
      {"bytebuffer.flip", ByteBufferFlip, "HeapByteBuffer[pos=0 lim=3 cap=16]"},
      {"types.find_constructed", TypeLookup, "CommonLang.List`1[int32]"},
      {"streams.bytes", StreamBytes, "8101FFFF02010000"},
      {"random.seed0", RandomCheck, "1559595546"},
      {"md5.abc", Md5Check, "900150983cd24fb0d6963f7d28e17f72"},
      {"gzip.round_trip", GzipRoundTrip, "same"},
  };
}

}  // namespace

int RunSelfCheck(CommandOutput& out) {
  int failures = 0;
  // This reference is still used after "failures" is added to the same object below; that holds
  // because nlohmann::json keeps its members in a std::map, where an insertion moves nothing.
  auto& results = out.Json()["checks"] = nlohmann::json::array();
  for (const auto& check : AllChecks()) {
    std::string got;
    try {
      got = check.run();
    } catch (const std::exception& e) {
      // The exception's text becomes the result, so it fails the comparison below and is shown in
      // the report.
      got = std::string("error: ") + e.what();
    }
    const bool ok = got == check.expected;
    if (!ok) ++failures;
    out.Line(fmt::format("{:<26} {}  {}", check.name, ok ? "ok  " : "FAIL", got));
    results.push_back({{"name", check.name}, {"ok", ok}, {"result", got}, {"expected", check.expected}});
  }
  out.Json()["failures"] = failures;
  out.Line(fmt::format("{} checks, {} failed", results.size(), failures));
  return failures;
}

}  // namespace tolvane
