#pragma once

// Described records for the stream tests, and a tiny factory that knows
// the ids the test gives it.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/io/net_message.h"

namespace CommonLangStreamTest {

using namespace CommonLang;

inline constexpr int32_t kSampleId = 0x1234;

// s32 ID, text Name, f32 Scale, signed var-int Delta, Child with its id.
class Sample : public Object, public IExternalizable {
  CL_REFLECT(Sample)
  Sample() = default;
  Sample(int32_t id, Str name, float scale, int32_t delta, Ref<Sample> child = nullptr)
      : ID(id), Name(std::move(name)), Scale(scale), Delta(delta), Child(std::move(child)) {}

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

  int32_t ID = 0;
  Str Name;
  float Scale = 0;
  int32_t Delta = 0;
  Ref<Sample> Child;
};

class DerivedSample : public Sample {
  CL_REFLECT(DerivedSample)
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
  int32_t Extra = 0;
};

// An unrelated record with one s32.
class Other : public Object, public IExternalizable {
  CL_REFLECT(Other)
  void WriteExternal(IOutputStream& output) override { output.PutS32(Value); }
  void ReadExternal(IInputStream& input) override { Value = input.GetS32(); }
  int32_t Value = 0;
};

// A described class that cannot read itself.
class Plain : public Object {
  CL_REFLECT(Plain)
};

// A request-style message: MessageID first, then a text.
class PingMessage : public NetMessage {
  CL_REFLECT(PingMessage)
  void WriteExternal(IOutputStream& output) override {
    output.PutS32(MessageID());
    output.PutUTF(Text);
  }
  void ReadExternal(IInputStream& input) override {
    SetMessageID(input.GetS32());
    Text = input.GetUTF();
  }
  Str Text;
};

enum class Small : uint8_t { Zero = 0, One = 1, Two = 2, Big = 200 };
CL_ENUM_DECLARE(Small);

enum class Color : int32_t { None = 0, Red = 1, Blue = 4, Minus = -1 };
CL_ENUM_DECLARE(Color);

// Maps the classes it is given to ids, and back.
class TestFactory : public IExternalizableFactory {
 public:
  TestFactory& Add(const TypeMeta& type, int32_t id) {
    mEntries.emplace_back(&type, id);
    return *this;
  }
  int32_t GetTypeID(const TypeMeta& type) override {
    for (const auto& [t, id] : mEntries)
      if (t == &type) return id;
    return 0;
  }
  const TypeMeta* GetType(int32_t id) override {
    for (const auto& [t, i] : mEntries)
      if (i == id) return t;
    return nullptr;
  }

 private:
  std::vector<std::pair<const TypeMeta*, int32_t>> mEntries;
};

}  // namespace CommonLangStreamTest
