-- The script entry's config hooks: the tables this layer holds itself, the
-- ones it loads itself, and a record of every table the loader announces.
announced = {}

local held = { Honour = true }
local ownLoad = { PlayerLv = true }

ConfigMain.HasLoadedConfig = function(name) return held[name] == true end
ConfigMain.UseNativeConfigLoad = function(name) return not ownLoad[name] end
Resource.ResMain.RegistLoadConfigToLuaHandler(function(name, text)
  announced[#announced + 1] = name
end)
