#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <exception>

// The envelope check: returns when the reply reports success ("code" absent, not a
// number, or 0 once cut to an integer); otherwise raises ApiBusinessException with the
// first "errors" text, the "message", or "请求失败 (code)".
void parseV2BoardUserResponse(const nlohmann::ordered_json &body);

// The check of the operations that change something: a body that is not a JSON object
// raises "服务器响应格式异常"; otherwise the envelope check runs.
void checkPanelMutationReply(const nlohmann::ordered_json &body);

// The one-line text a panel page shows for a failed call.
QString formatPanelApiError(const std::exception_ptr &error);
QString formatPanelApiError(const std::exception &error);

// The text of an HTTP failure taken from its reply; other errors give their text form.
QString panelHttpErrorMessage(const std::exception_ptr &error);
QString panelHttpErrorMessage(const std::exception &error);
