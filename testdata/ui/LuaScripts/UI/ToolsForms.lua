-- The UI tools' forms on top of the fixture rows (FormConfig): each opens
-- on the middle layer without animations from "Prefabs/UI/<name>".
local ConfigTools = Game.DataCenter.ConfigTools
local base = ConfigTools.SetUIResourceParam

local tools = { "UI_HomeShops", "UI_EquipsSynthetic", "UI_HomeEventRewards", "Panel_CommonRewards",
                "UI_TextTips", "UI_CommonNotice", "UI_HorseRaceLamp", "UI_WriteMail" }
local rows = {}
for _, name in ipairs(tools) do
  rows[name] = { UIType = 1, UIPath = "Prefabs/UI/" .. name, UIAnimationIn = -1, UIAnimationOut = -1 }
end

ConfigTools.SetUIResourceParam = function(uiName, row)
  local form = rows[uiName]
  if form == nil then return base(uiName, row) end
  row.UIName = uiName
  for field, value in pairs(form) do row[field] = value end
end
