-- The script entry: the data centre, the hooks the client asks of the
-- script layer, then the script load behind the full-screen panel.
local DataCenter = require("Data/DataCenter")
local GameApp = Game.App.GameApp
local Lang = Game.DataCenter.ConfigTools

Lang.GetLanguageValue = function(id)
  return DataCenter.TryGetValue("Language", id) or tostring(id)
end

Game.GameNotification.SendAllGameNotificationHandler = function()
  print("notifications: the daily reminder is due")
end

GameApp.Instance.OnFocus:Add(function()
  print("focus: the view refreshes")
end)

print("Main: hooks installed, " .. Lang.GetLanguageValue(941010051))

-- With the game modules in the scene: which functions are open and how a
-- closed one shows, which red dots are on, and the level-up pop-up that
-- entering the game brings.
local Modules = Game.GameModuleMgr
if Modules.Instance ~= nil then
  local FuncModule = Game.GameFuncModule
  local closedFunc = Game.FunctionEnum.F_Bag
  local mailDot = 1

  Game.DataCenter.DataTools.RegistIsFunctionOpenHandler(function(funcId)
    return funcId ~= closedFunc
  end)
  FuncModule.RegistGetFunctionNotOpenTypeHandler(function(funcId)
    return FuncModule.TYPE_UNOPEN_NOTICE
  end)
  FuncModule.RegistGetFunctionNotOpenNoticeHandler(function(funcId)
    return 941010051
  end)
  Game.GameRedDotModule.RegistHandler(function(dotType)
    Modules.Instance.GameRedDotModule:OnTrigger(dotType, dotType == mailDot)
  end)
  Modules.Instance.HandlerOnEnterGame = function()
    local levelUp = Game.AllToOneselfTaskGameUpgrade.CreateAllToOneselfTaskGameUpgradeByPlayerLevel(4, 5)
    Game.GameAllToOneselfManager.Instance:AppendTaskToLast(levelUp)
    print("Main: in the game, level-up pop-up queued")
  end
  print("Main: module hooks installed")
end

local task
task = LuaLoadTask.New(function()
  task.progress = task.progress + 25
  task.desc = Lang.GetLanguageValue(941010061)
  if task.progress >= 100 then
    task.isFinished = true
    print("Main: scripts loaded, SetLuaLoadOver")
    GameApp.Instance:SetLuaLoadOver()
  end
end, LoadingUIEnum.FullScreen)
task:Start()
