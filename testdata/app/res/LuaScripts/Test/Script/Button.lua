-- Installs four of the five pointer callbacks (no exit).
local function on(name)
  return function(e)
    ScriptLog[#ScriptLog + 1] = name .. " " .. e.pointerId .. " " .. e.position.x .. " " .. e.position.y
  end
end
function Awake()
  self.ActionClick = on("Click")
  self.ActionDown = on("Down")
  self.ActionUp = on("Up")
  self.ActionEnter = on("Enter")
end
