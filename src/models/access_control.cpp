/*
 * Pairs the AccessControl members with their JSON keys in one table, from which the macro at the
 * end defines the struct's record functions.
 */
#include "models/access_control.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

// A member added to the struct needs an entry here too.
constexpr record::Field kAccessControlFields[] = {
    TAVRIX_FIELD(AccessControl, enable, "enable"),
    TAVRIX_FIELD(AccessControl, mode, "mode"),
    TAVRIX_FIELD(AccessControl, acceptList, "acceptList"),
    TAVRIX_FIELD(AccessControl, rejectList, "rejectList"),
    TAVRIX_FIELD(AccessControl, sort, "sort"),
    TAVRIX_FIELD(AccessControl, isFilterSystemApp, "isFilterSystemApp"),
    TAVRIX_FIELD(AccessControl, isFilterNonInternetApp, "isFilterNonInternetApp"),
};
constexpr record::Table kAccessControlTable{"AccessControl", kAccessControlFields};

TAVRIX_RECORD_DEFINE(AccessControl, kAccessControlTable)
