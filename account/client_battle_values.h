#pragma once

// The values a client battle record carries for its result screen, one
// kind per battle family: JJCClientBattleValue (the arena),
// PlayerStageClientBattleValue (the personal stage) and
// VicePlayClientBattleValue (side plays), plus the stand-alone
// BaseClientBattleValue. Each kind has one fixed identifier (Type); a
// record's kind is the kind of its values. Each family's static factory
// starts a battle: it returns a new record with new values.
//
// Also the small display records of the battle screens: GameRewardItem and
// BattlePlayerInfo (one side's name, union and points).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/player_team_data.h"
#include "base/lang/str.h"

class ClientBattleInfo;

struct GameRewardItem {
  int32_t ID = 0;   // item id
  int32_t Num = 0;  // count

  bool operator==(const GameRewardItem&) const = default;
};

struct BattlePlayerInfo {
  CommonLang::Str name;
  CommonLang::Str unionName;
  CommonLang::Str unionSName;
  CommonLang::Str headFrame;
  CommonLang::Str headIcon;
  int32_t startPoint = 0;
  int32_t endPoint = 0;
  int32_t addPoint = 0;

  // "[union]name" when the union name is not empty, else the name.
  CommonLang::Str Name() const;
};

using GameRewardItems = std::vector<GameRewardItem>;

class IClientBattleValues {
 public:
  virtual ~IClientBattleValues() = default;
  // The kind's identifier.
  virtual std::string ValuesType() const = 0;
  // Whether the server's result has arrived.
  virtual bool ReceiveResult() const = 0;
};

class BaseClientBattleValue : public IClientBattleValues {
 public:
  static constexpr const char* Type = "BaseClientBattleValue";
  std::string ValuesType() const override { return Type; }
  // Throws CommonLang::NotImplementedException.
  bool ReceiveResult() const override;
};

class JJCClientBattleValue : public IClientBattleValues {
 public:
  static constexpr const char* Type = "JJCClientBattleValue";

  int32_t beginPoint = 0;
  int32_t beginRank = 0;
  std::shared_ptr<GameRewardItems> rewardItems;  // made on the first reward
  bool overAddExp = false;
  int32_t addPoint = 0;
  int32_t endPoint = 0;
  int32_t endRank = 0;
  bool isReplay = false;
  bool receivedResult = false;
  std::shared_ptr<BattlePlayerInfo> leftInfo;
  std::shared_ptr<BattlePlayerInfo> rightInfo;

  static std::shared_ptr<ClientBattleInfo> StartClientBattle(int32_t FuncID, bool addExp, int32_t point, int32_t rank,
                                                             const BattlePlayerInfo* left,
                                                             const BattlePlayerInfo* right, bool isReplay);

  std::string ValuesType() const override { return Type; }
  bool ReceiveResult() const override { return receivedResult; }
  // Keeps copies of both sides (a missing side stays missing) that start
  // with endPoint = startPoint and addPoint 0.
  void SetBeginValue(const BattlePlayerInfo* left, const BattlePlayerInfo* right, bool replay);
  void SetEndValue(int32_t rank, int32_t addPoint, int32_t leftPoint, int32_t rightPoint, int32_t rightAddPoint);
  void AppendResult() { receivedResult = true; }
  void AppendRewardItem(int32_t id, int32_t num);
};

class PlayerStageClientBattleValue : public IClientBattleValues {
 public:
  static constexpr const char* Type = "PlayerStageClientBattleValue";
  // The reward item whose count is the experience the battle gave.
  static constexpr int32_t kExpItemId = 1902;

  int64_t teamId = 0;
  int32_t beginPlayerLv = 0;
  int64_t beginPlayerExp = 0;
  int32_t upgradePlayerExp = 0;
  std::shared_ptr<GameRewardItems> rewardItems;
  bool receivedResult = false;
  bool destiny = false;
  bool overAddExp = false;

  static std::shared_ptr<ClientBattleInfo> StartBattle(int32_t funcId, int64_t teamUnitId, int64_t targetUnitId,
                                                       bool addExp, bool isLocalBattle);
  static std::shared_ptr<ClientBattleInfo> StartBuildingBattle(int32_t funcId, int64_t teamUnitId,
                                                               int64_t targetUnitId, int64_t buildingUnitId,
                                                               bool addExp, bool isLocalBattle);

  std::string ValuesType() const override { return Type; }
  bool ReceiveResult() const override { return receivedResult; }
  // The player's level and experience now (DataTools::PlayerLv, PlayerExp).
  void SetBeginValue();
  int32_t UpPlayerExp() const { return upgradePlayerExp; }
  int64_t FinalExp() const { return beginPlayerExp + upgradePlayerExp; }
  void SetDestiny(bool b) { destiny = b; }
  void AppendResult() { receivedResult = true; }
  // Item 1902 while overAddExp is set also gives upgradePlayerExp = num.
  void AppendRewardItem(int32_t id, int32_t num);
};

class VicePlayClientBattleValue : public IClientBattleValues {
 public:
  static constexpr const char* Type = "VicePlayClientBattleValue";

  std::shared_ptr<GameRewardItems> rewardItems;
  bool overAddExp = false;
  bool isReplay = false;
  bool receivedResult = false;
  int32_t areaID = 0;
  int32_t stageID = 0;
  std::vector<int32_t> starIndex;
  bool IsWin = false;
  CommonLang::Ref<TeamMemberMap> members = CommonLang::New<TeamMemberMap>();
  int32_t TotalWaveCount = 0;
  int32_t FinishWaveCount = 0;
  std::shared_ptr<BattlePlayerInfo> leftInfo;
  std::shared_ptr<BattlePlayerInfo> rightInfo;

  // `battleMembers` replaces the members when given.
  static std::shared_ptr<ClientBattleInfo> StartClientBattle(int32_t FuncID, bool addExp, int32_t stageID,
                                                             bool isReplay,
                                                             CommonLang::Ref<TeamMemberMap> battleMembers);

  std::string ValuesType() const override { return Type; }
  bool ReceiveResult() const override { return receivedResult; }
  void SetBeginValue(bool replay, int32_t stage, CommonLang::Ref<TeamMemberMap> battleMembers);
  void SetResult(bool isWin) {
    IsWin = isWin;
    receivedResult = true;
  }
  void SetEndValue(int32_t stageCid, std::vector<int32_t> starIndexs) {
    starIndex = std::move(starIndexs);
    stageID = stageCid;
  }
  void SetAreaID(int32_t id) { areaID = id; }
  void SetEndlessWave(int32_t total, int32_t finish) {
    TotalWaveCount = total;
    FinishWaveCount = finish;
  }
  void AppendResult() { receivedResult = true; }
  void AppendRewardItem(int32_t id, int32_t num);
};
