#pragma once

// IHomeMapHost: what the home data store asks of the home map controller
// that owns the live home. The controller implements it; the store keeps a
// plain pointer, which the controller clears before it goes.

class PlayerHome;

class IHomeMapHost {
 public:
  virtual ~IHomeMapHost() = default;
  // The live home; null while none is built.
  virtual PlayerHome* Home() const = 0;
};
