#pragma once

// The wave settings that both spawn abilities (units and items) carry and
// write alike, in this order: s32 StartTimeDelayMS, IntervalMS, OnceCount,
// TotalLimit, AliveLimit; bool WithoutAlive; u8 Force; UTF UnitName,
// UnitTag. Not for callers outside zone/editor.

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonAI::Zone::ZoneEditor::detail {

template <class Ability>
void PutSpawnWave(CommonLang::IOutputStream& output, const Ability& a) {
  output.PutS32(a.StartTimeDelayMS);
  output.PutS32(a.IntervalMS);
  output.PutS32(a.OnceCount);
  output.PutS32(a.TotalLimit);
  output.PutS32(a.AliveLimit);
  output.PutBool(a.WithoutAlive);
  output.PutU8(a.Force);
  output.PutUTF(a.UnitName);
  output.PutUTF(a.UnitTag);
}

template <class Ability>
void GetSpawnWave(CommonLang::IInputStream& input, Ability& a) {
  a.StartTimeDelayMS = input.GetS32();
  a.IntervalMS = input.GetS32();
  a.OnceCount = input.GetS32();
  a.TotalLimit = input.GetS32();
  a.AliveLimit = input.GetS32();
  a.WithoutAlive = input.GetBool();
  a.Force = input.GetU8();
  a.UnitName = input.GetUTF();
  a.UnitTag = input.GetUTF();
}

}  // namespace CommonAI::Zone::ZoneEditor::detail
