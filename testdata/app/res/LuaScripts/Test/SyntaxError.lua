-- Does not compile: the parameter list never closes.
function Broken(a, b
  return a + b
end
