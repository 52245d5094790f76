-- The personal stage's battles: a tap on a monster asks the server to
-- start the battle; the team and the monster's line-up fight it shown,
-- under the server's verification id, which is also its seed. The result
-- screen's continue leaves the battle and sends the shown battle's digest
-- to the server. The server's verdict on the battle names it by that id:
-- the client replays the battle headless and answers with the replay's
-- outcome.
local Road = require("Play/Road")

local Battle = {}

local Module = GameModuleBattle
local Host = BattleMain

-- The function the stage's cron monsters are fought under, and their kind.
local kFuncId = 12
local kVentureType = gamepb.VentureType.Venture_Cron
-- The battle field of the stage's battles.
local kSceneTemplate = 9001
-- The shown battle runs at twice its pace.
local kTimeScale = 2

-- The team on the stage: its army and heroes by slot.
local kArmyId = 1
local kTeam = {
  { heroCfgID = 1003, level = 1, index = 0 },
  { heroCfgID = 1001, level = 1, index = 1 },
  { heroCfgID = 1001, level = 1, index = 2 },
  { heroCfgID = 1002, level = 1, index = 3 },
  { heroCfgID = 1002, level = 1, index = 4 },
}
-- The monsters' line-ups by config id.
local kMonsters = {
  [310] = {
    { heroCfgID = 1001, level = 1, index = 0 },
    { heroCfgID = 1002, level = 1, index = 1 },
  },
}

-- What each battle was fought with, by verification id.
local fought = {}
local shown = nil

-- The display's and the fly words' scripts report through this.
function Trace(kind, text)
  if kind == "script" then print("battle: " .. text) end
end

local function Side(units, name)
  local data = gamepb.ArenaBattlePlayerData({ formations = { units = units, strongRatio = 10000 } })
  return FormationCreateHelper.CreateFormationToBattle(data, name, "", "", 0)
end

local function Scene()
  local scene = HalvoBattleClient.StageScene.New()
  scene.templateID = kSceneTemplate
  scene.stageName = "personal stage"
  return scene
end

-- The battle host's scene, made once the battle data is in.
function Battle.Ready()
  if Host.Root == nil then Host.Initlized() end
  -- The enter-battle screen plays the shown battle once it is set up.
  Host.OnShowEnterBattleHandler = function(control)
    control.HandlerOnInitlized = function() control:StartPlay() end
  end
end

local function Show(rep, monster)
  local verifyUid = rep.verifyUid
  local units = kMonsters[monster.cfgId]
  fought[verifyUid] = { monster = monster, armyId = rep.armyId, units = units }
  local visits = Module.CreateFormationArray(1)
  visits[1] = Side(units, "monster " .. monster.cfgId)
  shown = { verifyUid = verifyUid }
  print(string.format("battle: %d against monster %d, verify id %d", rep.armyId, monster.cfgId, verifyUid))
  Module.Instance:StartBattleWithCamera(kFuncId, verifyUid, verifyUid, Side(kTeam, "team"), visits, Scene(),
    function(battleId, resultType, md5)
      shown.md5 = md5
      shown.result = resultType
      print(string.format("battle: %d over, result %d, digest %s", battleId, resultType, md5))
    end, rep.startTimeStamp, "Stage battle", true, nil, kTimeScale, false, false, false, false)
end

-- The shown battle's start places each side's units by slot (the team at
-- its own index, the visitors at minus theirs); the replay is given them
-- placed alike.
local function Place(formation, sign)
  local units = formation.UnitList
  for i = 1, #units do units[i].EnterFormateIndex = sign * units[i].Index end
  return formation
end

-- The server's verdict names a battle: the client replays it headless and
-- answers with the replay's outcome.
local function Verify(push)
  print(string.format("battle: the server's verdict names verify id %d", push.verifyUid))
  local battle = fought[push.verifyUid]
  if battle == nil then
    print(string.format("battle: no battle fought under verify id %d", push.verifyUid))
    return
  end
  local home = Place(Side(kTeam, "team"), 1)
  local visit = Place(Side(battle.units, "monster " .. battle.monster.cfgId), -1)
  Module.Instance:AppendBattleReportTask(kFuncId, push.verifyUid, home, visit, Scene(),
    function(battleId, result)
      print(string.format("battle: replay of %d gives digest %s", battleId, result.reportMd5))
      Host.Instance:SendBattleResult(battleId, result, battle.armyId)
    end)
end

-- Asks the server to start the battle against `monster` ({ uid, cfgId }).
function Battle.Fight(monster)
  if kMonsters[monster.cfgId] == nil then
    print("battle: no line-up for monster " .. monster.cfgId)
    return
  end
  DataMain.PlayerPersonalStageData.OnVentureBattleResult = Verify
  local req = gamepb.VentureBattleStartReq({ armyId = kArmyId, monsterCfgId = monster.cfgId,
                                             monsterUid = monster.uid, ventureType = kVentureType,
                                             functionType = kFuncId })
  ServerMain.SendByLua(req, "gamepb.VentureBattleStartRep", function(rep)
    if rep.err ~= 0 then
      print("battle: the server refused the battle, " .. rep.err)
    elseif not rep.clientSimulate then
      print("battle: the server fights the battle itself")
    else
      Show(rep, monster)
    end
    return true
  end)
end

-- The result screen's continue: the shown battle's digest goes to the
-- server, which settles the battle.
function Battle.Leave()
  if shown == nil or shown.md5 == nil then return end
  local req = gamepb.VentureBattleVerifyReq({ functionType = kFuncId, verifyUid = shown.verifyUid,
                                              md5 = shown.md5 })
  print("battle: left, digest sent")
  shown = nil
  ServerMain.SendByLua(req, "gamepb.VentureBattleVerifyRep", function(rep)
    if rep.err ~= 0 then print("battle: the server did not take the digest, " .. rep.err) end
    return true
  end)
end

Road.Way("battle", Battle.Fight)

return Battle
