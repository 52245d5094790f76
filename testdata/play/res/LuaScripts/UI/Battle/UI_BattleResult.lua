-- The result screen: who won, and the continue that leaves the battle
-- (the screen hands its script QuitCallback each time it opens).
local Battle = require("Play/Battle")

local wired = false

function OnShow()
  local panel = self.transform:Find("Panel")
  local won = BattleControl ~= nil and BattleControl.ResultType == GameModuleBattle.BattleResultType.TypeWin
  panel:Find("TitleText").gameObject:GetComponent("Text").text = won and "Victory" or "Defeat"
  panel:Find("InfoText").gameObject:GetComponent("Text").text = IsSkipBattle and "skipped" or "fought to the end"
  print("result screen: " .. (won and "victory" or "defeat"))
  if wired then return end
  wired = true
  panel:Find("ContinueButton"):GetComponent("Button").onClick:AddListener(function()
    if QuitCallback ~= nil then QuitCallback() end
    Game.UI.UIManager.Instance:CloseForm("UI_BattleResult")
    Battle.Leave()
  end)
end
