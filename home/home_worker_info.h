#pragma once

// HomeWorkerInfo: the record of one worker of the home. Plain data; the
// data store shares it with its callers.

#include <cstdint>

class HomeWorkerInfo {
 public:
  int64_t Uid = 0;
  // The worker's person (a resident row).
  int32_t ResidentCid = 0;
  // Its synthesis row gives quality, level and output.
  int32_t WorkerSynsCid = 0;
  // 0: no job.
  int64_t BindBuildingUid = 0;
  // The work point inside the bound building; -1: none.
  int32_t WorkingPosIndex = -1;
};
