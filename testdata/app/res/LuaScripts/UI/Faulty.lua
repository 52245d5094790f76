-- Fails on its second update.
local updates = 0

function Update()
  updates = updates + 1
  if updates == 2 then error("no panel to update") end
end
