#include "models/hot_key_action.h"

#include "models/record_string.h"

QString HotKeyAction::toString() const
{
    return RecordString("HotKeyAction")
        .field("action", action)
        .field("key", key)
        .field("modifiers", modifiers)
        .str();
}

Json toJson(const HotKeyAction &a)
{
    return JsonObjectWriter(3)
        .field("action", writeValue(a.action))
        .field("key", writeValue(a.key))
        .field("modifiers", writeValue(a.modifiers))
        .take();
}

template <> HotKeyAction fromJson<HotKeyAction>(const Json &json)
{
    requireObject(json);
    HotKeyAction a;
    a.action = readRequired<HotAction>(json, "action");
    a.key = readOptional<int>(json, "key");
    a.modifiers = readField<OrderedSet<KeyboardModifier>>(json, "modifiers", {});
    return a;
}
