/*
 * Binds a core reply to its JSON keys through a field table and unpacks a decoded reply into a
 * success or an error result.
 */
#include "models/action_result.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kActionResultFields[] = {
    TAVRIX_FIELD(ActionResult, method, "method", rules::Required),
    TAVRIX_FIELD(ActionResult, data, "data"),
    TAVRIX_FIELD(ActionResult, id, "id"),
    TAVRIX_FIELD(ActionResult, code, "code"),
};
constexpr record::Table kActionResultTable{"ActionResult", kActionResultFields};

TAVRIX_RECORD_DEFINE(ActionResult, kActionResultTable)

Result<Json> ActionResult::toResult() const
{
    // A null `data` becomes an absent value, so callers need not test for JSON null.
    if (code == ResultType::success)
        return Result<Json>::success(data.is_null() ? std::nullopt : std::optional<Json>(data));
    return Result<Json>::error(record::readValue<QString>(record::JsonValue(data)));
}
