/*
 * Lists the CoreLimit members with their JSON keys in one table, from which the record macro
 * defines the struct's reading, writing and string form.
 */
#include "models/core_limit.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kCoreLimitFields[] = {
    TAVRIX_FIELD(CoreLimit, groups, "groups"),
    TAVRIX_FIELD(CoreLimit, groupCount, "groupCount"),
    TAVRIX_FIELD(CoreLimit, providers, "providers"),
    TAVRIX_FIELD(CoreLimit, providerCount, "providerCount"),
};
constexpr record::Table kCoreLimitTable{"CoreLimit", kCoreLimitFields};

TAVRIX_RECORD_DEFINE(CoreLimit, kCoreLimitTable)
