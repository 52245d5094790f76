/*
 * Declares a base record that holds a time and five kinds derived from it, each adding plain
 * fields that start at zero or false. Each kind overrides the write and read pair, so a record
 * handled through a WordReport reference still sends and restores its full set of fields.
 */
#pragma once

// Battle-log records: single incidents of a unit's battle (a skill
// launched or blocked, a buff laid, a kill). They belong to the unit
// report's format and travel in word-report events.
//
// Plain values, not synchronised.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"

namespace HalvoCommon {

class WordReport : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(WordReport)
  WordReport() = default;

  int64_t timeMS = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

class LaunchSkillWR : public WordReport {
  CL_REFLECT(LaunchSkillWR)
  LaunchSkillWR() = default;

  int32_t skillID = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// Holds two separate skill ids, the blocked one and the one named by fromSkillID, with the
// sender's id between them on the wire.
class BlockedSkillWR : public WordReport {
  CL_REFLECT(BlockedSkillWR)
  BlockedSkillWR() = default;

  int32_t blockedSkillID = 0;
  int32_t senderID = 0;
  int32_t fromSkillID = 0;
  bool isEnemy = false;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

class AddBuffWR : public WordReport {
  CL_REFLECT(AddBuffWR)
  AddBuffWR() = default;

  int32_t senderID = 0;
  int32_t fromSkillID = 0;
  int32_t buffID = 0;
  bool isEnemy = false;
  // Limited to 32 bits, unlike the time. It is the last value on the wire, after the flag.
  int32_t buffEffectValue = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// Names the unit killed and carries an MP amount; KilledWR is the counterpart that names the
// killer and has no amount.
class KillWR : public WordReport {
  CL_REFLECT(KillWR)
  KillWR() = default;

  int32_t killedID = 0;
  int32_t killMP = 0;
  bool isEnemy = false;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

class KilledWR : public WordReport {
  CL_REFLECT(KilledWR)
  KilledWR() = default;

  int32_t killerID = 0;
  bool isEnemy = false;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
