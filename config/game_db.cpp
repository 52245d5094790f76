/*
 * Hands out one shared instance; concurrent first callers wait while it is built.
 */
#include "config/game_db.h"

const std::shared_ptr<GameDB>& GameDB::Instance() {
  static const std::shared_ptr<GameDB> instance = std::make_shared<GameDB>();
  return instance;
}
