/*
 * Tests that a new record's serial is one above the highest so far, whether that one was handed
 * out, set by hand or read from a stream.
 */
#include "zone/data/isn_data.h"

#include <gtest/gtest.h>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"

namespace CommonAI::Zone {
namespace {

class TestRecord : public ISNData {
 public:
  const CommonLang::TypeMeta& GetTypeMeta() const override { return ISNData::StaticType(); }
};

TEST(ISNDataTest, SerialsRiseAboveOneSetOrRead) {
  TestRecord a;
  TestRecord b;
  EXPECT_EQ(b.SerialNumber(), a.SerialNumber() + 1);

  a.SerialNumber(a.SerialNumber() + 1000);
  TestRecord c;
  EXPECT_EQ(c.SerialNumber(), a.SerialNumber() + 1);

  // A serial read from data also keeps later records above it.
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, nullptr);
  out.PutU32(c.SerialNumber() + 500);
  // Both streams work on the same buffer and position, so without going back to 0 the read would
  // start behind the number just written.
  buffer.SetPosition(0);
  CommonLang::InputStream in(&buffer, nullptr);
  TestRecord d;
  d.ReadExternal(in);
  TestRecord e;
  EXPECT_EQ(e.SerialNumber(), d.SerialNumber() + 1);
}

}  // namespace
}  // namespace CommonAI::Zone
