-- The finger's placement script stand-in: installs the hooks, which note
-- their calls in the global FingerLog and count the per-frame steps.
_G.FingerLog = _G.FingerLog or {}
_G.FingerSteps = 0
local finger = Game.UI.GuideFinger.instance
local function note(text) _G.FingerLog[#_G.FingerLog + 1] = text end

finger.OnBindTarget = function(bindType, trans, paddingX, paddingY)
  note(string.format("target %d %s %g %g", bindType, trans.name, paddingX, paddingY))
end
finger.OnBind2Target = function(bindType, from, to, fx, fy, tx, ty)
  note(string.format("path %d %s %s %g %g %g %g", bindType, from.name, to.name, fx, fy, tx, ty))
end
finger.OnBindMapPos = function(pos, paddingX, paddingY)
  note(string.format("map %g %g %g %g %g", pos.x, pos.y, pos.z, paddingX, paddingY))
end
finger.OnClose = function() note("close") end
finger.OnUpdateSelf = function() _G.FingerSteps = _G.FingerSteps + 1 end
