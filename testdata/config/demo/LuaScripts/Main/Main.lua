-- The script entry's config hooks: the tables this layer holds itself, the
-- ones it loads itself, and a record of every table the loader announces.
announced = {}

local held = { Honour = true }
local ownLoad = { PlayerLv = true }

ConfigMain.HasLoadedConfig = function(name) return held[name] == true end
ConfigMain.UseNativeConfigLoad = function(name) return not ownLoad[name] end
Resource.ResMain.RegistLoadConfigToLuaHandler(function(name, text)
  announced[#announced + 1] = name
end)

-- The UI forms this layer lends to native code, one row at a time, through
-- ConfigTools; `lent` counts the rows asked for.
local ConfigTools = Game.DataCenter.ConfigTools
local uiForms = {
  Panel_Main = { UIType = 1, UIPath = "UI/Panel_Main", MaskValue = 0, AdaptScreenArea = 1 },
  Panel_Shop = { UIType = 2, UIPath = "UI/Panel_Shop", MaskValue = 60, AdaptScreenArea = 0 },
}
lent = 0
ConfigTools.SetUIResourceParam = function(uiName, row)
  lent = lent + 1
  local form = uiForms[uiName]
  if form == nil then return end
  row.UIName = uiName
  row.UIType = form.UIType
  row.UIPath = form.UIPath
  row.MaskValue = form.MaskValue
  row.AdaptScreenArea = form.AdaptScreenArea
end
