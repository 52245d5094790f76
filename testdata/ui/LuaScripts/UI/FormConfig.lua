-- The forms of the UI fixtures. ConfigTools asks for one row at a time
-- (by UI name) and this fills it; a name not listed stays empty, which
-- native code reads as "no such form".
local ConfigTools = Game.DataCenter.ConfigTools

local forms = {
  UI_MainPanel = { UIType = 0, UIPath = "Prefabs/UI/UI_MainPanel", UIAnimationIn = -1, UIAnimationOut = -1,
                   AdaptScreenArea = 1 },
  Home_MainUI = { UIType = 0, UIPath = "Prefabs/UI/Home_MainUI", UIAnimationIn = -1, UIAnimationOut = -1,
                  MainAroundEffect = 2 },
  -- PopupLv2 in, FadeOut out; the system function area hears of it.
  UI_CommonQuery = { UIType = 1, UIPath = "Prefabs/UI/UI_CommonQuery", UIAnimationIn = 20, UIAnimationOut = 17,
                     GoToTagert = 2, Function = 1001 },
  UI_FullScreen = { UIType = 1, UIPath = "Prefabs/UI/UI_FullScreen", UIAnimationIn = -1, UIAnimationOut = -1 },
  UI_HomeEdit = { UIType = 1, UIPath = "Prefabs/UI/UI_HomeEdit", UIAnimationIn = -1, UIAnimationOut = -1 },
  UI_Home = { UIType = 1, UIPath = "Prefabs/UI/UI_Home", UIAnimationIn = -1, UIAnimationOut = -1 },
  -- No "Container": shown and closed at once.
  UI_Notice = { UIType = 2, UIPath = "Prefabs/UI/UI_Notice", UIAnimationIn = 19, UIAnimationOut = 17,
                MaskValue = 60, MainAroundEffect = 3 },
  -- Its template does not exist.
  UI_Missing = { UIType = 1, UIPath = "Prefabs/UI/UI_Missing", UIAnimationIn = -1, UIAnimationOut = -1 },
}

ConfigTools.SetUIResourceParam = function(uiName, row)
  local form = forms[uiName]
  if form == nil then return end
  row.UIName = uiName
  for field, value in pairs(form) do row[field] = value end
end

return forms
