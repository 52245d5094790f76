-- The fly-word layer's script: installs the words' show functions, which
-- trace each word instead of drawing it.
function OnShow()
  Trace("fly words ready")
end
