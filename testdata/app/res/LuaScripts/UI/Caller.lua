-- Binds one function to two events, and calls its own Update when it
-- starts: a call the component did not forward.
local function hello() print("hello") end
Awake = hello
OnEnable = hello

function Start() Update() end
function Update() print("update") end
