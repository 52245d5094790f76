-- The tutorial script's stand-in: counts each call of its four functions
-- in the global GuideCounts (the script's own names live in its table).
local counts = _G.GuideCounts or {OnUpdate = 0, ShowAllUI = 0, HideAllUI = 0, CloseAllUI = 0}
_G.GuideCounts = counts

function OnUpdate() counts.OnUpdate = counts.OnUpdate + 1 end
function ShowAllUI() counts.ShowAllUI = counts.ShowAllUI + 1 end
function HideAllUI() counts.HideAllUI = counts.HideAllUI + 1 end
function CloseAllUI() counts.CloseAllUI = counts.CloseAllUI + 1 end
