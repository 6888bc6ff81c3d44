#include "models/action_result.h"

#include "models/record_string.h"

Json toJson(const ActionResult &result)
{
    return Json{{"method", writeValue(result.method)},
                {"data", result.data},
                {"id", writeValue(result.id)},
                {"code", writeValue(result.code)}};
}

template <> ActionResult fromJson<ActionResult>(const Json &json)
{
    requireObject(json);
    ActionResult result;
    result.method = readRequired<ActionMethod>(json, "method");
    result.data = readField<Json>(json, "data", nullptr);
    result.id = readOptional<QString>(json, "id");
    result.code = readField<ResultType>(json, "code", ResultType::success);
    return result;
}

Result<Json> ActionResult::toResult() const
{
    if (code == ResultType::success)
        return Result<Json>::success(data.is_null() ? std::nullopt : std::optional<Json>(data));
    return Result<Json>::error(json_fields::Codec<QString>::read(data));
}

QString ActionResult::toString() const
{
    return RecordString("ActionResult")
        .field("method", method)
        .field("data", data)
        .field("id", id)
        .field("code", code)
        .str();
}
