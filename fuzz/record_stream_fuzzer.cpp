// Reads arbitrary bytes as records through the type registry, with every
// module's types registered and the game's zone factory installed: as a
// run of tagged records (GetExtAny), as one record of the kind the first
// two bytes pick (its ReadExternal alone), as typed values (GetData) and
// as the text form. A record that reads is written again, and what is
// written must read back whole and write again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/binding/xml_util.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/io/text_input_stream.h"
#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/game_types.h"
#include "zone/data/template_manager.h"
#include "zone/editor/terrain_data.h"

namespace {

using CommonLang::Ref;

constexpr int kMaxRecords = 64;
constexpr int kMaxValues = 256;

struct Setup {
  Setup() {
    tolvane_fuzz::InstallCheckingLogs();
    tolvane_fuzz::InstallGameTypes();
    auto& ids = CommonAI::Zone::TemplateManager::MessageCodec();
    codec = &ids;
    ids.ForEach([this](int32_t, const CommonLang::TypeMeta* type) {
      try {
        if (type->CreateInstance().ObjectRef() != nullptr) kinds.push_back(type);
      } catch (const std::exception&) {
      }
    });
  }
  CommonLang::IExternalizableFactory* codec = nullptr;
  std::vector<const CommonLang::TypeMeta*> kinds;
};

Setup& State() {
  static Setup setup;
  return setup;
}

std::vector<uint8_t> Written(const Ref<CommonLang::Object>& record) {
  CommonLang::MemoryStream ms;
  CommonLang::OutputStream output(&ms, State().codec);
  output.PutExt(record);
  const auto bytes = ms.Bytes();
  return {bytes.begin(), bytes.end()};
}

// What was read is written again; what is written must read back whole
// and write once more.
void RoundTrip(const Ref<CommonLang::Object>& record) {
  if (record == nullptr) return;
  // A terrain without its cell record writes the cells its counts name (up
  // to the engine's 16M): legal, and too slow to write and read per input.
  if (dynamic_cast<CommonAI::Zone::ZoneEditor::TerrainData*>(record.get()) != nullptr) return;
  std::vector<uint8_t> first;
  try {
    first = Written(record);
  } catch (const CommonLang::Exception&) {
    return;  // a record the data left unwritable is not a reader fault
  }
  Ref<CommonLang::Object> again;
  try {
    CommonLang::MemoryStream ms{std::span<const uint8_t>(first)};
    CommonLang::InputStream input(&ms, State().codec);
    again = input.GetExtAny();
    if (ms.Position() != ms.Length()) tolvane_fuzz::Fail("a written record reads back short", "");
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("a written record does not read back", &e);
  }
  // Values may differ the second time (positions travel quantised, and a
  // none element of an XML block reads back as a made one); what is
  // written must read back, whole.
  try {
    Written(again);
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("a record read back does not write", &e);
  }
}

void TaggedRecords(std::span<const uint8_t> data) {
  CommonLang::MemoryStream ms(data);
  CommonLang::InputStream input(&ms, State().codec);
  tolvane_fuzz::RecordRefusable([&] {
    for (int i = 0; i < kMaxRecords && ms.Position() < ms.Length(); ++i)
      RoundTrip(input.GetExtAny());
  });
  if (input.Depth() != 0) tolvane_fuzz::Fail("the nesting count did not unwind", "");
}

void OneKind(std::span<const uint8_t> data) {
  const auto& kinds = State().kinds;
  if (data.size() < 2 || kinds.empty()) return;
  const size_t pick = (data[0] | (static_cast<size_t>(data[1]) << 8)) % kinds.size();
  Ref<CommonLang::Object> record = kinds[pick]->CreateInstance().ObjectRef();
  auto* ext = dynamic_cast<CommonLang::IExternalizable*>(record.get());
  if (ext == nullptr) return;
  CommonLang::MemoryStream ms(data.subspan(2));
  CommonLang::InputStream input(&ms, State().codec);
  bool read = false;
  tolvane_fuzz::RecordRefusable([&] {
    ext->ReadExternal(input);
    read = true;
  });
  if (read) RoundTrip(record);
}

void TypedValues(std::span<const uint8_t> data) {
  CommonLang::MemoryStream ms(data);
  CommonLang::InputStream input(&ms, State().codec);
  tolvane_fuzz::RecordRefusable([&] {
    for (int i = 0; i < kMaxValues && ms.Position() < ms.Length(); ++i) {
      const CommonLang::Dyn value = input.GetData();
      if (value.ObjectRef() != nullptr) RoundTrip(value.ObjectRef());
    }
  });
}

void TextRecords(std::span<const uint8_t> data) {
  CommonLang::TextInputStream input(
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), State().codec);
  tolvane_fuzz::RecordRefusable([&] {
    for (int i = 0; i < kMaxRecords && input.RemainingHint() > 0; ++i) input.GetExtAny();
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  State();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  TaggedRecords(bytes);
  OneKind(bytes);
  TypedValues(bytes);
  TextRecords(bytes);
  return 0;
}
