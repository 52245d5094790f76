-- The head-up display's script: shows the display with the values the
-- battle view set, then turns its listeners on.
local steps = 0

function OnShow()
  local hud = self:GetComponent("UI_BattleMain")
  Trace("script", "display shown: " .. tostring(ShowTitle))
  if hud ~= nil then
    hud:ShowView(BattleControl, ShowTitle, ShowSkip, ShowBack, IsReplay)
    hud:SetLocalBattle(IsLocalBattle)
    hud:InitListener()
  end
end

function OnDoUpdate()
  steps = steps + 1
end

function OnDoHide()
  Trace("script", "display hidden after " .. steps .. " steps")
end
