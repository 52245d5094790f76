// Records with their type id: PutExt, GetExtAny and both forms of GetExt.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/stream_records.h"

namespace CommonLangStreamTest {
namespace {

constexpr int32_t kDerivedId = 0x20;
constexpr int32_t kOtherId = -2;  // a negative id shows all eight hex digits
constexpr int32_t kPlainId = 0x30;

// Fixture whose factory knows four classes. Plain has an id although it is not a record, so a test
// can get past the id lookup and fail at the conversion instead.
class RecordExtTest : public ::testing::Test {
 protected:
  RecordExtTest() {
    mFactory.Add(Sample::StaticType(), kSampleId)
        .Add(DerivedSample::StaticType(), kDerivedId)
        .Add(Other::StaticType(), kOtherId)
        .Add(Plain::StaticType(), kPlainId);
  }

  // A stream positioned at a record written with its id.
  template <class T>
  std::unique_ptr<MemoryStream> Written(const Ref<T>& record) {
    auto ms = std::make_unique<MemoryStream>();
    OutputStream output(ms.get(), &mFactory);
    output.PutExt(record);
    // Writing left the position at the end, and the reader uses the same position, so it has to go
    // back to the start.
    ms->SetPosition(0);
    return ms;
  }
  // Writes the id as a bare integer, with no factory involved, so a test can also use ids that
  // belong to no class.
  std::unique_ptr<MemoryStream> Id(int32_t id) {
    auto ms = std::make_unique<MemoryStream>();
    OutputStream output(ms.get(), nullptr);
    output.PutS32(id);
    output.PutS32(0);  // enough for Other's one field
    ms->SetPosition(0);
    return ms;
  }
  // Turns an IOException into its message. An exception of another type passes through and fails
  // the test, and a read that succeeds returns a text that matches no expected message.
  static std::string UnresolvedMessage(const std::function<void()>& read) {
    try {
      read();
    } catch (const IOException& e) {
      return e.Message();
    }
    return "no failure";
  }

  TestFactory mFactory;
};

TEST_F(RecordExtTest, GetExtAnyMakesAFreshObjectOfTheIdsClass) {
  auto original = New<DerivedSample>();
  original->ID = 5;
  original->Extra = 9;
  auto ms = Written(original);
  InputStream input(ms.get(), &mFactory);
  Ref<Object> any = input.GetExtAny();
  auto copy = std::dynamic_pointer_cast<DerivedSample>(any);
  ASSERT_NE(copy, nullptr);
  // Compares pointers, not contents: the copy has to be a separate object, while the field checks
  // show that it holds the same data.
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->ID, 5);
  EXPECT_EQ(copy->Extra, 9);
}

TEST_F(RecordExtTest, UnknownIdsFailWithTheirHexForm) {
  auto ms = Id(0x3039);
  InputStream input(ms.get(), &mFactory);
  EXPECT_EQ(UnresolvedMessage([&] { input.GetExtAny(); }),
            "Can Not Resolve IExternalizable Message : 0x3039");

  // As an unsigned 32-bit value, -0x1F is 0x100000000 - 0x1F = 0xFFFFFFE1.
  auto negative = Id(-0x1F);
  InputStream other(negative.get(), nullptr);  // no factory: nothing is known
  EXPECT_EQ(UnresolvedMessage([&] { other.GetExt<Sample>(); }),
            "Can Not Resolve IExternalizable Message : 0xFFFFFFE1");
}

TEST_F(RecordExtTest, ClassThatIsNotARecordIsAConversionError) {
  auto ms = Id(kPlainId);
  InputStream input(ms.get(), &mFactory);
  EXPECT_THROW(input.GetExtAny(), InvalidCastException);
}

TEST_F(RecordExtTest, GetExtOfTheWrongClassIsAConversionError) {
  // The id resolves and the object can be made, so the failure is a cast error and not the
  // unresolved-id message. Reading into an existing object reports the same mismatch as
  // unresolved.
  auto ms = Written(New<Other>());
  InputStream input(ms.get(), &mFactory);
  EXPECT_THROW(input.GetExt<Sample>(), InvalidCastException);
}

TEST_F(RecordExtTest, GetExtIntoAnObjectFollowsTheClassOfTheId) {
  struct IntoCase {
    const char* name;
    int32_t id;
    Ref<Sample> ret;
    bool reads;
  };
  // A read is accepted when the id names the class of ret or one of its bases. An id for
  // DerivedSample with a plain Sample as ret is refused, while the reverse pairing is read.
  const std::vector<IntoCase> cases = {
      {"own class", kSampleId, New<Sample>(), true},
      {"id of a base of ret", kSampleId, New<DerivedSample>(), true},
      {"id of a class derived from ret", kDerivedId, New<Sample>(), false},
      {"unrelated class", kOtherId, New<Sample>(), false},
      {"ret null", kSampleId, nullptr, false},
      {"unknown id", 0x999, New<Sample>(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream ms;
    {
      // The id is written by hand in front of a Sample body, so any id, even the unregistered
      // 0x999, can be paired with valid data.
      OutputStream output(&ms, nullptr);
      output.PutS32(c.id);
      Sample(42, Str("x"), 0, 0).WriteExternal(output);
      // ret's own ReadExternal runs, so the fields follow its class.
      if (c.id == kDerivedId || std::dynamic_pointer_cast<DerivedSample>(c.ret)) output.PutS32(3);
    }
    ms.SetPosition(0);
    InputStream input(&ms, &mFactory);
    if (c.reads) {
      Ref<Sample> got = input.GetExt(c.ret);
      // The very object passed in comes back, filled, rather than a new one.
      EXPECT_EQ(got, c.ret);
      EXPECT_EQ(c.ret->ID, 42);
    } else {
      char hex[16];
      // The cast makes negative ids print as eight digits: -2 becomes FFFFFFFE, which fits the
      // buffer with its terminator.
      std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(c.id));
      EXPECT_EQ(UnresolvedMessage([&] { input.GetExt(c.ret); }),
                std::string("Can Not Resolve IExternalizable Message : 0x") + hex);
      if (c.ret != nullptr) {
        // The body holds 42, so an ID still at 0 shows that the refusal came before this field was
        // read.
        EXPECT_EQ(c.ret->ID, 0);
      }
    }
  }
}

TEST_F(RecordExtTest, GetExtIntoAnObjectWithIdZeroLeavesItAlone) {
  auto ms = Id(0);
  InputStream input(ms.get(), &mFactory);
  auto ret = New<Sample>(3, Str("keep"), 0, 0);
  EXPECT_EQ(input.GetExt(ret), nullptr);
  EXPECT_EQ(ret->ID, 3);
  // The stream holds eight bytes. Stopping at 4 shows that only the id was consumed and that no
  // body is expected after id 0.
  EXPECT_EQ(ms->Position(), 4);
}

TEST_F(RecordExtTest, InterfaceReferencesWriteAndReadLikeClasses) {
  // The static type is Object, so the writer has to find the class and its id from the object
  // itself at run time.
  Ref<Object> asObject = New<Other>();
  std::static_pointer_cast<Other>(asObject)->Value = 11;
  auto ms = Written(asObject);
  InputStream input(ms.get(), &mFactory);
  auto back = input.GetExt<IExternalizable>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<Other>(back)->Value, 11);

  MemoryStream sink;
  OutputStream output(&sink, &mFactory);
  // Having an id is not enough: Plain is registered, yet it cannot be written because it is not an
  // IExternalizable.
  EXPECT_THROW(output.PutExt(Ref<Object>(New<Plain>())), InvalidCastException);
}

}  // namespace
}  // namespace CommonLangStreamTest
