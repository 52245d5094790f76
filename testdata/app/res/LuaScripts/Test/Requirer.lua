-- Requires another module and exposes a global function.
local runs = require("Test.Counter")
function RequirerAnswer()
  return runs * 10
end
