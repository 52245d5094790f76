// Reads arbitrary text as a saved battle record in the preference store,
// as the battle code reads one back: the record's JSON (with the reader's
// depth bound, naming the record's key when refused), then its two sides
// as formations from their Base64 message-codec bytes. A side that
// decodes is saved again, and the record read back holds the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/account_components.h"
#include "account/game_account.h"
#include "account/local_data_manager.h"
#include "base/ext/base64.h"
#include "base/files/json_reader.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "fuzz/fuzz_support.h"
#include "platform/device/preferences.h"
#include "platform/engine/runtime.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/zone_types.h"

namespace {

using CommonLang::Ref;
using HalvoCommon::Formation;

constexpr int64_t kRecordFuzzKey = 7;

std::unique_ptr<Platform::Engine::Runtime> gRecordFuzzRuntime;
LocalDataManager* gRecordFuzzManager = nullptr;
std::shared_ptr<Platform::Device::Preferences> gRecordFuzzStore;

// The side's formation; null for a side that is no Base64 text or that
// decodes to no formation (refusals of the library's own kinds).
Ref<Formation> RecordFuzzSide(const nlohmann::ordered_json& record, const char* side) {
  const nlohmann::ordered_json& text = CommonLang::JsonReader::Member(record, side);
  if (!text.is_string()) return nullptr;
  Ref<Formation> formation;
  tolvane_fuzz::RecordRefusable([&] {
    const std::vector<uint8_t> bytes =
        CommonLang::DecodeBase64(text.get_ref<const std::string&>(), CommonLang::Base64Form::Canonical);
    CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
    CommonLang::InputStream in(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
    formation = in.GetExt<Formation>();
  });
  return formation;
}

std::vector<uint8_t> RecordFuzzBytes(const Ref<Formation>& formation) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  out.PutExt(formation);
  const auto bytes = buffer.Bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  auto& registry = CommonLang::TypeRegistry::Global();
  CommonLang::RegisterCommonLangTypes(registry);
  CommonAI::RegisterZoneTypes(registry);
  HalvoCommon::RegisterBattleRulesTypes(registry);
  CommonAI::Zone::TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  gRecordFuzzStore = std::shared_ptr<Platform::Device::Preferences>(Platform::Device::NewMemoryPreferences());
  Platform::Device::InstallPreferences(gRecordFuzzStore);
  GameAccount::AccountID = 123;
  gRecordFuzzRuntime = std::make_unique<Platform::Engine::Runtime>();
  RegisterAccountComponents(gRecordFuzzRuntime->Registry());
  gRecordFuzzManager = gRecordFuzzRuntime->CreateObject("Local")->AddComponent<LocalDataManager>().Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tolvane_fuzz::HeapGrowth heap;
  const std::string key = LocalDataManager::AccountKey("_BattleRecord_" + std::to_string(kRecordFuzzKey));
  gRecordFuzzStore->SetString(key, std::string_view(reinterpret_cast<const char*>(data), size));
  nlohmann::ordered_json record;
  try {
    record = gRecordFuzzManager->GetBattleRecord(kRecordFuzzKey);
  } catch (const CommonLang::JsonReadError& e) {
    if (std::string(e.what()).rfind(key + ":", 0) != 0) tolvane_fuzz::Fail("refusal", std::string("names no key: ") + e.what());
    return 0;
  }
  const Ref<Formation> left = RecordFuzzSide(record, "left");
  const Ref<Formation> right = RecordFuzzSide(record, "right");
  heap.Check("record", size);
  if (left == nullptr || right == nullptr) return 0;
  // Saved again, the sides come back as the same bytes.
  const std::vector<uint8_t> leftBytes = RecordFuzzBytes(left);
  const std::vector<uint8_t> rightBytes = RecordFuzzBytes(right);
  gRecordFuzzManager->SaveBattleRecord(1, kRecordFuzzKey, left, right, CommonLang::Str("scene"));
  const nlohmann::ordered_json again = gRecordFuzzManager->GetBattleRecord(kRecordFuzzKey);
  const Ref<Formation> leftAgain = RecordFuzzSide(again, "left");
  const Ref<Formation> rightAgain = RecordFuzzSide(again, "right");
  if (leftAgain == nullptr || rightAgain == nullptr) tolvane_fuzz::Fail("saved", "a side saved again does not read");
  if (RecordFuzzBytes(leftAgain) != leftBytes || RecordFuzzBytes(rightAgain) != rightBytes)
    tolvane_fuzz::Fail("saved", "a side saved again reads back other bytes");
  return 0;
}
