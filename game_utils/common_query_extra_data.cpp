/*
 * Lists the record's two data fields for its reflection entry.
 */
#include "game_utils/common_query_extra_data.h"

CL_TYPE(CommonQueryExtraData, "CommonQueryExtraData") {
  CL_FIELDS(t, finishTime, showContent);
}
