#pragma once

// Config: the engine constants of one editor data root (frame rate,
// gravity, movement and hit-fly tuning, pet follow distances, AI timings).
// Read only from the data root's XML file "/config"; there is no binary
// form. A new Config holds the defaults below, which the catalogue starts
// with. Shared by every zone of the catalogue, so read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"

namespace CommonAI::Zone {

class Config : public CommonLang::Object {
  CL_REFLECT(Config)
  int32_t SYSTEM_FPS = 30;
  float GLOBAL_GRAVITY = 9.8f;
  uint32_t GLOBAL_MOVE_IMPACT_DEPTH = 10;
  float CLIENT_UNIT_MOVE_MODIFY_MAX_RANGE = 20.0f;
  float OBJECT_MOVE_TO_MIN_STEP_SEC = 0.3f;
  float UNIT_MOVE_TO_NORMAL_STEP_SEC = 1.0f;
  bool OBJECT_ATTACK_RANGE_INCLUDE_BODYSIZE = false;
  bool OBJECT_NONE_TOUCH = false;
  bool PLAYER_NONE_TOUCH = true;
  float OBJECT_CHECK_BLOCK_SIZE = 0.5f;
  float PET_FOLLOW_DISTANCE_MIN = 2.0f;
  float PET_FOLLOW_DISTANCE_MAX = 5.0f;
  float PET_FOLLOW_DISTANCE_LIMIT = 15.0f;
  float UNIT_TURN_SPEED_SEC = 3.14f;
  bool UNIT_CAN_WHIPLASH_BODY = false;
  int32_t UNIT_SKILL_CDMS = 2000;
  float UNIT_ACTION_NORMAL_SPEED = 1.0f;
  float OBJECT_DAMAGE_FLY_ZSPEED_SEC = 10.0f;
  float OBJECT_DAMAGE_FLY_SPEED_SEC = 10.0f;
  float OBJECT_DAMAGE_FLY_SPEED_ADD = 0.0f;
  float OBJECT_DAMAGE_FLY_SPEED_ACC = 0.0f;
  float OBJECT_DAMAGE_FLY_ARGS_FACTOR_PCT = 0.0f;
  int32_t OBJECT_DAMAGE_TIME_MS = 1000;
  int32_t AI_FOLLOW_AND_ATTACK_HOLD_TIME_MS = 1000;
  float AI_FOLLOW_AND_ATTACK_ADJUST_ESCAPE_PCT = 50.0f;
  int32_t AI_VIEW_TRIGGER_CHECK_TIME_MS = 1000;
  int32_t AI_MOVE_AI_HOLD_TIME_MS = 1000;
  int32_t AI_NPC_CHECK_IN_GUARD_LIMIT_TIME_MS = 500;
  float AI_NPC_ATTACK_IDLE_SCATTER_PCT = 25.0f;
};

}  // namespace CommonAI::Zone
