#include "models/action.h"

#include "models/record_string.h"

Json toJson(const Action &action)
{
    return Json{{"method", writeValue(action.method)},
                {"data", action.data},
                {"id", writeValue(action.id)}};
}

QString Action::toString() const
{
    return RecordString("Action").field("method", method).field("data", data).field("id", id).str();
}
