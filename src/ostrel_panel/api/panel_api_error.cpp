/*
 * Turns panel replies and failed calls into texts for the user. A reply with a non-zero code
 * becomes an ApiBusinessException, and the formatters later turn that or any other exception into
 * a bounded message. The two public formatters differ in their choice of text for HTTP failures,
 * and each has a form for an exception_ptr that restores the exception first.
 */
#include "ostrel_panel/api/panel_api_error.h"

#include "models/record/bounded_text.h"
#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/unicode_escapes.h"

#include <QRegularExpression>

namespace {

using Json = nlohmann::ordered_json;

// The "message" member trimmed, when it is a text that is not blank.
QString messageOf(const Json &body)
{
    const Json *message = PanelJson::member(body, "message");
    if (!message || !message->is_string())
        return {};
    return QString::fromStdString(message->get<std::string>()).trimmed();
}

QString textFormOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

void parseV2BoardUserResponse(const Json &body)
{
    const Json *code = PanelJson::member(body, "code");
    // A reply without a numeric code counts as accepted, so callers that need an object at all go
    // through checkPanelMutationReply.
    if (!code || !code->is_number())
        return;
    const std::optional<qint64> number = PanelJson::truncatedNumber(*code);
    if (number && *number == 0)
        return;

    QString text = messageOf(body);
    // A field error replaces the general message, and the first usable one in the reply's order
    // wins: {"code":1,"message":"Invalid","errors":{"email":["Taken"]}} gives "Taken". Empty lists
    // and empty strings are passed over.
    if (const Json *errors = PanelJson::member(body, "errors"); errors && errors->is_object()) {
        for (const auto &[field, entry] : errors->items()) {
            Q_UNUSED(field);
            if (entry.is_array() && !entry.empty()) {
                text = PanelJson::textForm(entry.front());
                break;
            }
            if (entry.is_string() && !entry.get<std::string>().empty()) {
                text = QString::fromStdString(entry.get<std::string>());
                break;
            }
        }
    }
    if (text.isEmpty()) {
        // A number that truncatedNumber could not give still counts as a refusal, and its JSON
        // text is shown. Code 500 without any message gives "请求失败 (500)".
        const QString codeText =
            number ? QString::number(*number) : QString::fromStdString(code->dump());
        text = QStringLiteral("请求失败 (") + codeText + u')';
    }
    throw ApiBusinessException(text);
}

void checkPanelMutationReply(const Json &body)
{
    if (!body.is_object())
        throw ApiBusinessException(QStringLiteral("服务器响应格式异常"));
    parseV2BoardUserResponse(body);
}

namespace {

QString httpErrorMessageOf(const std::exception &error)
{
    const auto *http = dynamic_cast<const PanelHttpException *>(&error);
    if (!http)
        return textFormOf(error);
    if (const auto &response = http->response()) {
        const Json &body = response->body;
        if (body.is_object()) {
            const QString message = messageOf(body);
            if (!message.isEmpty())
                return decodeUnicodeEscapes(message);
        } else if (body.is_string()) {
            // A body kept as text is searched for the member without being parsed, so
            // {"message":"Busy"} held as a string still gives "Busy". The pattern is built once
            // and reused.
            static const QRegularExpression pattern(
                QStringLiteral(R"re("message"\s*:\s*"([^"]+)")re"));
            const auto match = pattern.match(QString::fromStdString(body.get<std::string>()));
            if (match.hasMatch()) {
                QString decoded = decodeUnicodeEscapes(match.captured(1));
                if (!decoded.isEmpty())
                    return decoded;
            }
        }
    }
    // Reached when the body gave no text; toString is the last resort for a blank message.
    QString own = http->message().trimmed();
    if (!own.isEmpty())
        return own;
    return http->toString();
}

QString formattedErrorOf(const std::exception &error)
{
    if (const auto *business = dynamic_cast<const ApiBusinessException *>(&error))
        return business->message();
    if (const auto *http = dynamic_cast<const PanelHttpException *>(&error)) {
        if (const auto &response = http->response(); response && response->body.is_object()) {
            try {
                // The check reports by throwing, so catching the refusal here gives a failed call
                // the same wording as a refused reply. If it returns, the code was absent, not a
                // number or zero, and the plain message is tried.
                parseV2BoardUserResponse(response->body);
            } catch (const ApiBusinessException &refusal) {
                return refusal.message();
            }
            QString message = messageOf(response->body);
            if (!message.isEmpty())
                return message;
        }
        return http->message().isEmpty() ? QStringLiteral("网络错误") : http->message();
    }
    // Only exceptions that are neither of the two panel types get here, so the result is their
    // what() text.
    return httpErrorMessageOf(error);
}

} // namespace

// Every text a page shows of a failed call leaves through these two: a server's message of
// megabytes is cut here, whichever page shows it.
QString panelHttpErrorMessage(const std::exception &error)
{
    return boundedText(httpErrorMessageOf(error));
}

QString formatPanelApiError(const std::exception &error)
{
    return boundedText(formattedErrorOf(error));
}

namespace {
template <typename Format> QString withException(const std::exception_ptr &error, Format format)
{
    // Rethrowing a null exception_ptr is undefined, so null has to be answered first.
    if (!error)
        return QStringLiteral("网络错误");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        // Caught by reference, the exception keeps its real type, which the dynamic_casts in the
        // formatters depend on.
        return format(caught);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
} // namespace

QString formatPanelApiError(const std::exception_ptr &error)
{
    // The lambda's parameter type selects the overload that bounds the text.
    return withException(error, [](const std::exception &e) { return formatPanelApiError(e); });
}

QString panelHttpErrorMessage(const std::exception_ptr &error)
{
    return withException(error, [](const std::exception &e) { return panelHttpErrorMessage(e); });
}
