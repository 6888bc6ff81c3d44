// How panel failures become the one line a page shows: the envelope check, the HTTP
// failure texts and the escape decoding.
#include "gtest_qt_print.h"
#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/api/panel_state_error.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "ostrel_panel/utils/unicode_escapes.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The refusal text of the envelope check, or nothing for a success.
std::optional<QString> refusal(const Json &body)
{
    // The parsed value is dropped, since only the throw matters here. An exception of another type
    // is not caught, so it fails the test instead of passing for a refusal.
    try {
        parseV2BoardUserResponse(body);
        return std::nullopt;
    } catch (const ApiBusinessException &error) {
        return error.message();
    }
}

// One envelope and its expected outcome: body is JSON source text, and an empty refusal means the
// check must accept it.
struct EnvelopeCase {
    const char *name;
    const char *body;
    std::optional<const char *> refusal;
};

class Envelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, Check)
{
    const EnvelopeCase &c = GetParam();
    // Json is ordered_json, so the fields under "errors" keep the order in which the body lists
    // them. The cases that expect the first usable error depend on that.
    const auto result = refusal(Json::parse(c.body));
    if (c.refusal)
        EXPECT_EQ(result, std::optional(QString::fromUtf8(*c.refusal))) << c.name;
    else
        EXPECT_EQ(result, std::nullopt) << c.name;
}

// A numeric code is cut to an integer before it is judged: 0.4 becomes 0 and passes, 7.9 becomes 7
// and is refused. A missing code or one sent as text is no refusal. For a refusal the text comes
// from the first usable entry in errors, then from the trimmed message, then from the generic line
// with the code. An empty list or empty string in errors is passed over, so {"a":[],"b":""} falls
// back to "m".
INSTANTIATE_TEST_SUITE_P(
    Table, Envelope,
    ::testing::Values(
        EnvelopeCase{"code 0 with message", R"({"code":0,"message":"好"})", std::nullopt},
        EnvelopeCase{"code 0.4 is 0", R"({"code":0.4,"message":"x"})", std::nullopt},
        EnvelopeCase{"no code", R"({"message":"失败了"})", std::nullopt},
        EnvelopeCase{"code as text", R"({"code":"1","message":"x"})", std::nullopt},
        EnvelopeCase{"code 1 alone", R"({"code":1})", "请求失败 (1)"},
        EnvelopeCase{"message trimmed", R"({"code":2,"message":"  余额不足 "})", "余额不足"},
        EnvelopeCase{"message not text", R"({"code":3,"message":5})", "请求失败 (3)"},
        EnvelopeCase{"errors win over message",
                     R"({"code":422,"message":"invalid","errors":{"email":["邮箱已存在","x"]}})",
                     "邮箱已存在"},
        EnvelopeCase{"empty list skipped",
                     R"({"code":422,"message":"m","errors":{"a":[],"b":"第二个"}})", "第二个"},
        EnvelopeCase{"nothing usable in errors",
                     R"({"code":422,"message":"m","errors":{"a":[],"b":""}})", "m"},
        EnvelopeCase{"fraction cut", R"({"code":7.9})", "请求失败 (7)"}));

TEST(MutationReply, BodyMustBeAnObject)
{
    // The inner catch checks the text and then rethrows, so EXPECT_THROW still sees the exception
    // and one call proves both type and message.
    EXPECT_THROW(
        {
            try {
                checkPanelMutationReply(Json("ok"));
            } catch (const ApiBusinessException &error) {
                EXPECT_EQ(error.message(), QStringLiteral("服务器响应格式异常"));
                throw;
            }
        },
        ApiBusinessException);
    // An object without a code is accepted, just as in the envelope table.
    EXPECT_NO_THROW(checkPanelMutationReply(Json::parse(R"({"data":true})")));
}

// Builds a badResponse failure around a status and body. Without the third argument the failure
// has no message of its own, so the resulting text must come from the body or a fallback.
PanelHttpException httpFailure(int status, const Json &body, const QString &message = {})
{
    PanelResponse response;
    response.status = status;
    response.body = body;
    return PanelHttpException(PanelHttpFailureKind::badResponse, message, response);
}

// A panel's message of megabytes (a 3.5 MiB login refusal held the login page for minutes in
// text layout) is cut where a failure becomes a page's text, however the panel sends it.
TEST(FormatPanelApiError, OutsideTextsAreCut)
{
    const std::string huge(std::size_t(3.5 * 1024 * 1024), 'w');
    const Json message = {{"message", huge}};
    // The texts are computed while the array is initialised, so each route has already run before
    // the loop compares anything.
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"refusal with status 422", formatPanelApiError(httpFailure(422, message))},
        {"refusal with status 200",
         formatPanelApiError(ApiBusinessException(QString::fromStdString(huge)))},
        {"envelope message",
         formatPanelApiError(httpFailure(400, {{"code", 1}, {"message", huge}}))},
        {"first of the errors",
         formatPanelApiError(httpFailure(422, {{"code", 422}, {"errors", {{"email", {huge}}}}}))},
        {"failure's own message",
         formatPanelApiError(
             PanelHttpException(PanelHttpFailureKind::unknown, QString::fromStdString(huge)))},
        {"message in a text body",
         panelHttpErrorMessage(httpFailure(500, R"({"message":")" + huge + R"("})"))},
    };
    for (const auto &c : cases) {
        // The limit covers the whole text, including the "(cut: " mark, and is counted in UTF-16
        // units as QString does.
        EXPECT_LE(c.text.size(), 4096 + 64) << c.name;
        // The start of the message must survive the cut. For the text body this also shows that
        // the message was extracted, because the raw body starts with a brace.
        EXPECT_TRUE(c.text.startsWith(QStringLiteral("wwww"))) << c.name;
        EXPECT_TRUE(c.text.contains(QStringLiteral("(cut: "))) << c.name;
    }
}

TEST(FormatPanelApiError, BusinessRefusalAsItIs)
{
    // The surrounding spaces stay: trimming belongs to the envelope check, not to the formatting
    // of a business refusal.
    EXPECT_EQ(formatPanelApiError(ApiBusinessException(QStringLiteral(" 原样 "))),
              QStringLiteral(" 原样 "));
}

TEST(FormatPanelApiError, HttpFailures)
{
    // A body message without a code, trimmed.
    EXPECT_EQ(formatPanelApiError(httpFailure(400, Json::parse(R"({"message":"  旧密码有误  "})"),
                                              QStringLiteral("Request failed with status 400"))),
              QStringLiteral("旧密码有误"));
    // A refusing envelope inside the failure.
    EXPECT_EQ(formatPanelApiError(httpFailure(
                  422, Json::parse(R"({"code":422,"message":"invalid","errors":{"p":["太短"]}})"))),
              QStringLiteral("太短"));
    // No usable body: the failure's own message, or the network text.
    EXPECT_EQ(formatPanelApiError(PanelHttpException(PanelHttpFailureKind::connectionError,
                                                     QStringLiteral("Connection refused"))),
              QStringLiteral("Connection refused"));
    // With neither a body nor a message of its own, a connection error gets the fixed network
    // text.
    EXPECT_EQ(
        formatPanelApiError(PanelHttpException(PanelHttpFailureKind::connectionError, QString())),
        QStringLiteral("网络错误"));
    // The body is a JSON string holding HTML with no message in it, so the failure's own message
    // is shown and the markup never reaches the page.
    EXPECT_EQ(formatPanelApiError(httpFailure(502, Json("<html>bad gateway</html>"),
                                              QStringLiteral("Request failed with status 502"))),
              QStringLiteral("Request failed with status 502"));
}

TEST(FormatPanelApiError, OtherErrorsShowTheirKindAndMessage)
{
    // State and format errors carry a prefix for their kind, while a plain std::exception shows
    // only its what() text.
    EXPECT_EQ(formatPanelApiError(PanelStateError(QStringLiteral("Invalid ticket"))),
              QStringLiteral("Bad state: Invalid ticket"));
    EXPECT_EQ(formatPanelApiError(PanelFormatError(QStringLiteral("无法解析订阅数据"))),
              QStringLiteral("FormatException: 无法解析订阅数据"));
    EXPECT_EQ(formatPanelApiError(std::make_exception_ptr(std::runtime_error("boom"))),
              QStringLiteral("boom"));
}

TEST(PanelHttpErrorMessage, ReadsTextBodiesWithEscapes)
{
    // The raw literal becomes a JSON string and is not parsed, so the backslash escapes are still
    // in the text when the message is picked out from between the tags.
    const Json text = R"(<pre>{"message":"\u4f59\u989d\u4e0d\u8db3","code":1}</pre>)";
    EXPECT_EQ(panelHttpErrorMessage(httpFailure(500, text, QStringLiteral("HTTP 500"))),
              QStringLiteral("余额不足"));
    EXPECT_EQ(panelHttpErrorMessage(httpFailure(500, Json::parse(R"({"message":" \\u0041 "})"))),
              QStringLiteral("A"));
    EXPECT_EQ(
        panelHttpErrorMessage(httpFailure(500, Json("no message here"), QStringLiteral(" own "))),
        QStringLiteral("own"));
    // A null body and an empty message leave nothing to show, so the exception's name and failure
    // kind serve as the last resort.
    EXPECT_EQ(panelHttpErrorMessage(httpFailure(500, Json(nullptr))),
              QStringLiteral("PanelHttpException [badResponse]"));
}

// Both sides are UTF-8. Inputs with escapes are raw literals, so the decoder receives the
// backslashes and not characters already converted by the compiler.
struct EscapeCase {
    const char *in;
    const char *out;
};

class Escapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, Decode)
{
    EXPECT_EQ(decodeUnicodeEscapes(QString::fromUtf8(GetParam().in)),
              QString::fromUtf8(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Escapes,
    ::testing::Values(EscapeCase{"plain", "plain"}, EscapeCase{R"(\u4F60\u597d)", "你好"},
                      EscapeCase{R"(a\u0041b)", "aAb"}, EscapeCase{R"(\u00411)", "A1"},
                      EscapeCase{R"(\u12)", R"(\u12)"}, EscapeCase{R"(\uZZZZ\n)", R"(\uZZZZ\n)"},
                      EscapeCase{R"(end\u)", R"(end\u)"}));

} // namespace
