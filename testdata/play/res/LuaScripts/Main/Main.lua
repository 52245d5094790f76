-- The script entry of the whole road: the data centre, the hooks the
-- client asks of the script layer, the forms by name, the road's game
-- modules (home, stage, battle, chat, mail), then the script load behind
-- the full-screen panel.
local DataCenter = require("Data/DataCenter")
require("Data/HomeConfig")
local Road = require("Play/Road")
require("Play/Stage")
require("Play/Chat")
require("Play/Mail")
require("Play/Battle")
local GameApp = Game.App.GameApp
local Lang = Game.DataCenter.ConfigTools

-- The chat window's texts, beside the demo's language rows.
local roadTexts = {
  [910310171] = "World",
  [910710701] = "Alliance",
  [910310031] = "Join an alliance to chat with it",
  [910310041] = "The cross-server channel opens with the season",
  [910310061] = "No private chats yet",
}
Lang.GetLanguageValue = function(id)
  return DataCenter.TryGetValue("Language", id) or roadTexts[id] or tostring(id)
end

Game.GameNotification.SendAllGameNotificationHandler = function()
  print("notifications: the daily reminder is due")
end

-- The forms the road opens through the form manager, one row a name.
local forms = {
  UI_LoginPanelNew = { UIType = 1, UIPath = "Prefabs/UI/UI_LoginPanelNew", UIAnimationIn = -1,
                       UIAnimationOut = -1, AdaptScreenArea = 1 },
  UI_MainPanel = { UIType = 0, UIPath = "Prefabs/UI/UI_MainPanel", UIAnimationIn = -1, UIAnimationOut = -1,
                   AdaptScreenArea = 1 },
  UI_HomeEdit = { UIType = 1, UIPath = "Prefabs/UI/UI_HomeEdit", UIAnimationIn = -1, UIAnimationOut = -1 },
  UI_Chat = { UIType = 1, UIPath = "Prefabs/UI/Chat/UI_Chat", UIAnimationIn = -1, UIAnimationOut = -1 },
  UI_Mail = { UIType = 1, UIPath = "Prefabs/UI/UI_Mail", UIAnimationIn = -1, UIAnimationOut = -1 },
  UI_HorseRaceLamp = { UIType = 0, UIPath = "Prefabs/UI/Chat/UI_HorseRaceLamp", UIAnimationIn = -1,
                       UIAnimationOut = -1 },
  -- The stage battle's display and result screen, as the road lays them out.
  UI_BattleMain = { UIType = 1, UIPath = "Prefabs/UI/StageBattle/UI_BattleMain", UIAnimationIn = -1, UIAnimationOut = -1 },
  UI_BattleResult = { UIType = 1, UIPath = "Prefabs/UI/StageBattle/UI_BattleResult", UIAnimationIn = -1,
                      UIAnimationOut = -1, AdaptScreenArea = 1 },
}
Lang.SetUIResourceParam = function(uiName, row)
  local form = forms[uiName]
  if form == nil then return end
  row.UIName = uiName
  for field, value in pairs(form) do row[field] = value end
end

-- The art keys the client names, as the sprite tables place them: the
-- UI's effects by name, sprites on the common atlas.
local effects = { UI_Click = "Prefabs/Effect/UI/UI_Click" }
if Resource ~= nil then
  Resource.ResMain.HandlerGetSpritePath = function(key)
    return effects[key] or ("UIAtlas/CommonUI/" .. key)
  end
end

-- The battle's effect files are all of the animator kind.
Game.Battle.GameModuleBattle.GetSpellEffectTypeFunc = function(fileName)
  return 1
end

-- The config tables: the script layer holds them (the loader only names
-- them); the login panel waits for the last before it lets the player in.
local Boot = Resource ~= nil and Resource.ResMain or nil
local configCount = 0
if Boot ~= nil and Boot.instance ~= nil then
  ConfigMain.UseNativeConfigLoad = function(fileName)
    return false
  end
  Boot.RegistLoadConfigToLuaHandler(function(fileName, text)
    configCount = configCount + 1
  end)
  Boot.RegistLoadConfigSuccessHandler(function()
    print("Main: " .. configCount .. " config tables in")
    Road.ConfigsLoaded()
  end)
end

-- The game modules' hooks: every function open, no red dot of its own.
local Modules = Game.GameModuleMgr
if Modules.Instance ~= nil then
  Game.DataCenter.DataTools.RegistIsFunctionOpenHandler(function(funcId)
    return true
  end)
  Game.GameRedDotModule.RegistHandler(function(dotType)
    Modules.Instance.GameRedDotModule:OnTrigger(dotType, false)
  end)
end

-- Leaving the game clears what the scripts loaded for the player: the
-- home's store goes with it, so the next entry fills a new one from the
-- server.
DataMain.FuncLuaClearLoad = function()
  DataMain.playerHomeData = nil
  print("Main: the player's data cleared")
end

-- A lost game connection: the script layer starts the reload, which
-- enters again through the account and reloads the player's data.
NetHelper.ToReConnectHandler = function()
  print("Main: the connection was lost; the reload starts")
  -- The reload loads the script layer's data parts again.
  Road.CountDataParts()
  Game.App.GameReLoading.Instance:Start()
  -- The reload is over once it lets its object go; back on a connection
  -- that stands, the player is in the game again.
  local watch
  watch = CorouineTask.CreateTask("PlayReloadWatch", 0, 0, function()
    if Game.App.GameReLoading.instance ~= nil then return end
    watch:Destroy()
    if NetHelper.netState == NetHelper.NetState.Success then
      Game.App.GameApp.InGame = true
      print("Main: in the game again")
    end
  end)
  watch:Start()
  return true
end

print("Main: hooks installed")

local task
task = LuaLoadTask.New(function()
  task.progress = task.progress + 25
  task.desc = Lang.GetLanguageValue(941010061)
  if task.progress >= 100 then
    task.isFinished = true
    print("Main: scripts loaded")
    GameApp.Instance:SetLuaLoadOver()
    if Boot ~= nil and Boot.instance ~= nil then Boot.instance.LuaStartGameLoadingConfigSuccess = true end
  end
end, LoadingUIEnum.FullScreen)
task:Start()
