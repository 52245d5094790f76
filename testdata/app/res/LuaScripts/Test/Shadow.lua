-- Assigns a name the globals also hold, and reads one it never assigns.
Shared = "mine"

function Describe()
  return Shared .. "/" .. OnlyGlobal
end
