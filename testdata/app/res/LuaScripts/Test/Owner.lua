-- Reads what its loader placed in its table before it ran.
SeenKey = directorKey
SeenSelf = type(self)
