/*
 * Ties a hotkey binding to its JSON keys; action is required, while a missing key leaves the
 * binding without a physical key.
 */
#include "models/hot_key_action.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kHotKeyActionFields[] = {
    TAVRIX_FIELD(HotKeyAction, action, "action", rules::Required),
    TAVRIX_FIELD(HotKeyAction, key, "key"),
    TAVRIX_FIELD(HotKeyAction, modifiers, "modifiers"),
};
constexpr record::Table kHotKeyActionTable{"HotKeyAction", kHotKeyActionFields};

TAVRIX_RECORD_DEFINE(HotKeyAction, kHotKeyActionTable)
