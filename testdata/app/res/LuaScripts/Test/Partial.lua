-- Defines only some of the events a scripted component may forward.
Calls = {}

function Awake()
  Calls[#Calls + 1] = "Awake"
end

function Update(dt)
  Calls[#Calls + 1] = "Update " .. tostring(dt)
end
