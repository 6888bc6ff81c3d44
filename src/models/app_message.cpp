/*
 * Maps a pushed core message to JSON, with `type` marked Required and `data` left as raw JSON.
 */
#include "models/app_message.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kAppMessageFields[] = {
    TAVRIX_FIELD(AppMessage, type, "type", rules::Required),
    TAVRIX_FIELD(AppMessage, data, "data"),
};
constexpr record::Table kAppMessageTable{"AppMessage", kAppMessageFields};

TAVRIX_RECORD_DEFINE(AppMessage, kAppMessageTable)
