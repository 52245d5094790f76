-- A stand-in for the home's movie script: notes each call it gets.
_G.HomeMovieCalls = {}

local function note(text)
  local calls = _G.HomeMovieCalls
  calls[#calls + 1] = text
end

function InitComp(home)
  note("InitComp " .. type(home))
end

function Reset(...)
  note("Reset " .. select("#", ...))
end

function MapUpdate(currentTime)
  note("MapUpdate " .. math.type(currentTime) .. " " .. tostring(currentTime))
end
