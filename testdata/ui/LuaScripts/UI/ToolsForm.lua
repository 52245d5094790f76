-- A form or bar of the UI tools' tests. Each event it gets is noted in
-- the global ToolsCalls (with the "Tag" its owner set, if any), and each
-- show keeps the script table in ToolsShown so tests read its parameters.
local function note(what)
  if ToolsCalls == nil then return end
  ToolsCalls[#ToolsCalls + 1] = Tag ~= nil and (what .. " " .. Tag) or what
end

function OnShow()
  if ToolsShown ~= nil then ToolsShown[#ToolsShown + 1] = _ENV end
  note("OnShow")
end
function OnDisable() note("OnDisable") end
function Refresh() note("Refresh " .. tostring(IsMain)) end
function OnReload() note("OnReload") end
function ResetMainUI() note("ResetMainUI") end
function RigistBattlBackCallback() note("RigistBattlBackCallback") end
function ClearListener() note("ClearListener") end
function RegistGoldClickCallback(action)
  note("RegistGoldClickCallback")
  action()
end
