#pragma once

// The records a battle zone and its game server exchange around a battle
// run on a battle server: what the game server asks for (the room's scene,
// a player's unit) and what the battle reports back (the finish, kills,
// loot, money, items used). Plain records: each writes its fields in
// declaration order, fixed-width little-endian, and nothing else.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::ZoneServer {

using CommonLang::Array;
using CommonLang::IExternalizable;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

// The room a game server asks a battle server to make.
class CreateRoomInfoR2B : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(CreateRoomInfoR2B)
  int32_t SceneID = 0;
  int32_t AverageLevel = 0;
  Str EnvironmentVars;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The unit a player enters the room with.
class CreateUnitInfoR2B : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(CreateUnitInfoR2B)
  int32_t UnitTemplateID = 0;
  uint8_t Force = 0;
  Str StartFlag;
  // The game's own unit properties, any record with its type id.
  Ref<IExternalizable> UnitPropData;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// How a battle ended, with one result per player.
class RoomFinishInfoB2R : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(RoomFinishInfoB2R)

  class PlayerResult : public CommonLang::Object, public IExternalizable {
    CL_REFLECT(PlayerResult)
    Str PlayerUUID;
    uint32_t ZoneObjectID = 0;
    bool IsWin = false;
    uint8_t Force = 0;
    int32_t TotalTakeMoney = 0;
    int32_t DeadCount = 0;
    int64_t SelfDamage = 0;
    Ref<Array<int32_t>> ItemTemplates;
    int32_t KillUnitCount = 0;
    int32_t KillEnemyCount = 0;
    int32_t KillNeutralityCount = 0;
    int32_t KillBuildingCount = 0;
    int32_t KillPlayerCount = 0;
    Ref<Array<int32_t>> KilledEllitMonsters;
    Ref<Array<Str>> KillPlayers;
    int64_t MonsterDamage = 0;
    int64_t PlayerDamage = 0;

    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  // Starts with an empty result list.
  RoomFinishInfoB2R();

  int32_t SceneID = 0;
  uint8_t WinnerForce = 0;
  Str Message;
  int32_t TotalTimeSEC = 0;
  // Written as a count and each result's fields, without type ids. A none
  // entry cannot be written: the write fails before anything of the list.
  Ref<List<Ref<PlayerResult>>> PlayerResults;
  Ref<CommonLang::ByteArray> BinLog;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitKillMonsterB2R : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(UnitKillMonsterB2R)
  Str PlayerUUID;
  int32_t MonsterId = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitGotItemB2R : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(UnitGotItemB2R)
  Str PlayerUUID;
  int32_t ItemTemplateID = 0;
  int32_t Count = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitGotMoneyB2R : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(UnitGotMoneyB2R)
  Str PlayerUUID;
  int32_t Money = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitUseItemB2R : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(UnitUseItemB2R)
  Str PlayerUUID;
  int32_t ItemTemplateID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::ZoneServer
