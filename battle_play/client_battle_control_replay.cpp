// The report-replay path of ClientBattleControl.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "base/ext/stream_ext.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "base/lang/utf.h"
#include "battle_play/client_battle_control.h"
#include "battle_play/client_editor_mgr.h"
#include "zone_client/battle/battle_replay.h"
#include "zone_client/record/battle_record_player.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

namespace {

// One byte per character, so that gzip data carried as text survives: the
// text is UTF-8 in memory, each code point up to U+00FF is its byte.
std::vector<uint8_t> ReportBytes(const CommonLang::Str& report) {
  if (report.IsNull()) throw CommonLang::ArgumentNullException("report");
  const std::string_view text = report.view();
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = CommonLang::DecodeUtf8At(text, pos);
    if (c > 0xFF) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      throw CommonLang::ArgumentException("report text holds a character above U+00FF (" +
                                              std::string(code) + ") at character " +
                                              std::to_string(bytes.size()),
                                          "report");
    }
    bytes.push_back(static_cast<uint8_t>(c));
  }
  return bytes;
}

}  // namespace

void ClientBattleControl::StartReplay(const CommonLang::Str& report) {
  const std::vector<uint8_t> bytes = ReportBytes(report);
  CommonLang::MemoryStream zipped{std::span<const uint8_t>(bytes)};
  Ref<CommonLang::MemoryStream> record = CommonLang::StreamExt::GetDecompressGZip(
      zipped, CommonLang::StreamExt::ZipType::SYSTEM, kMaxReplayBytes);
  record->SetPosition(0);
  StartReplay(Ref<CommonLang::Stream>(record));
}

void ClientBattleControl::StartReplay(const Ref<CommonLang::Stream>& stream) {
  ClientEditorMgr* mgr = ClientEditorMgr::Instance();
  if (mgr == nullptr || mgr->Templates == nullptr || mgr->EditorTemplates == nullptr)
    throw CommonLang::InvalidOperationException("ClientBattleControl replay without editor data");
  // The record's head is read before anything changes, so a bad record
  // leaves the controller as it was.
  auto player = New<CommonAIClient::BattleRecordPlayer>(*mgr->Templates, stream);
  if (BattlePlay != nullptr) {
    const Ref<ClientBattlePlay> previous = std::move(BattlePlay);
    BattlePlay = nullptr;
    previous->Clear();
  }
  isLocalPlay = false;
  index = 0;
  BattlePlay = NewPlay();
  BattlePlay->InitClient(New<CommonAIClient::BattleReplay>(mgr->EditorTemplates, player, true));
  IsPause = false;
}

}  // namespace HalvoCommon
