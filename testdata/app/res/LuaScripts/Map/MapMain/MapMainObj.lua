-- The map frame's script, bound to the "GameMap" object when the map frame
-- is made. MapMain.StartLoad calls OnStartLoad; a host that defines the
-- global OnMapFrameNotice hears what the script does.

local function Notice(text)
  if OnMapFrameNotice ~= nil then
    OnMapFrameNotice(text)
  end
end

function OnStartLoad()
  Notice("OnStartLoad")
end
