/*
 * Ties a delay result to its JSON keys; name and url are required, while value may be absent.
 */
#include "models/delay.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kDelayFields[] = {
    TAVRIX_FIELD(Delay, name, "name", rules::Required),
    TAVRIX_FIELD(Delay, url, "url", rules::Required),
    TAVRIX_FIELD(Delay, value, "value"),
};
constexpr record::Table kDelayTable{"Delay", kDelayFields};

TAVRIX_RECORD_DEFINE(Delay, kDelayTable)
