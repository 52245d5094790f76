-- The script entry: the data centre, the hooks the client asks of the
-- script layer, then the script load behind the full-screen panel.
local DataCenter = require("Data/DataCenter")
local GameApp = Game.App.GameApp
local Lang = Game.DataCenter.ConfigTools

Lang.SetGetLanguageValue(function(id)
  return DataCenter.TryGetValue("Language", id) or tostring(id)
end)

Game.GameNotification.SendAllGameNotificationHandler = function()
  print("notifications: the daily reminder is due")
end

GameApp.Instance.OnFocus:Add(function()
  print("focus: the view refreshes")
end)

print("Main: hooks installed, " .. Lang.GetLanguageValue(941010051))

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
