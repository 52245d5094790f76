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

-- The forms the start opens through the form manager, one row a name.
local forms = {
  UI_LoginPanelNew = { UIType = 1, UIPath = "Prefabs/UI/UI_LoginPanelNew", UIAnimationIn = -1,
                       UIAnimationOut = -1, AdaptScreenArea = 1 },
  UI_MainPanel = { UIType = 0, UIPath = "Prefabs/UI/UI_MainPanel", UIAnimationIn = -1, UIAnimationOut = -1,
                   AdaptScreenArea = 1 },
}
Lang.SetUIResourceParam = function(uiName, row)
  local form = forms[uiName]
  if form == nil then return end
  row.UIName = uiName
  for field, value in pairs(form) do row[field] = value end
end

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

-- Under the resource boot the script layer holds the config tables (the
-- loader only names them), and the boot adds the game modules once the
-- script load is over; the tables keep coming after that.
local Boot = Resource ~= nil and Resource.ResMain or nil
local configNames = {}
if Boot ~= nil and Boot.instance ~= nil then
  ConfigMain.UseNativeConfigLoad = function(fileName)
    return false
  end
  Boot.RegistLoadConfigToLuaHandler(function(fileName, text)
    configNames[#configNames + 1] = fileName
  end)
  Boot.RegistLoadConfigSuccessHandler(function()
    local n = #configNames
    local first, last = {}, {}
    for i = 1, math.min(5, n) do first[#first + 1] = configNames[i] end
    for i = math.max(1, n - 4), n do last[#last + 1] = configNames[i] end
    print("Main: " .. n .. " config tables named, first " .. table.concat(first, ", ") ..
          "; last " .. table.concat(last, ", "))
  end)
end

local task
task = LuaLoadTask.New(function()
  task.progress = task.progress + 25
  task.desc = Lang.GetLanguageValue(941010061)
  if task.progress >= 100 then
    task.isFinished = true
    print("Main: scripts loaded, SetLuaLoadOver")
    GameApp.Instance:SetLuaLoadOver()
    if Boot ~= nil and Boot.instance ~= nil then Boot.instance.LuaStartGameLoadingConfigSuccess = true end
  end
end, LoadingUIEnum.FullScreen)
task:Start()
