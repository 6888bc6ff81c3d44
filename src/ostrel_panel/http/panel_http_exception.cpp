/*
 * Builds the failure of a request and its text forms. The constructor stores the parts, then
 * renders the text once through toString(), which takes the kind's name from kindName().
 */
#include "ostrel_panel/http/panel_http_exception.h"

PanelHttpException::PanelHttpException(PanelHttpFailureKind kind, QString message,
                                       std::optional<PanelResponse> response,
                                       PanelHttpInnerError inner)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_response(std::move(response))
    , m_inner(inner)
{
    // Has to run after m_kind and m_message are set, because toString() reads both. Keeping the
    // UTF-8 text in a member lets the noexcept what() hand out a pointer that stays valid as long
    // as the exception.
    m_what = toString().toStdString();
}

const char *PanelHttpException::kindName(PanelHttpFailureKind kind)
{
    switch (kind) {
    case PanelHttpFailureKind::connectTimeout:
        // The text is not the enumerator's own name here: connectTimeout gives
        // "connectionTimeout".
        return "connectionTimeout";
    case PanelHttpFailureKind::sendTimeout:
        return "sendTimeout";
    case PanelHttpFailureKind::receiveTimeout:
        return "receiveTimeout";
    case PanelHttpFailureKind::connectionError:
        return "connectionError";
    case PanelHttpFailureKind::badCertificate:
        return "badCertificate";
    case PanelHttpFailureKind::badResponse:
        return "badResponse";
    case PanelHttpFailureKind::cancel:
        return "cancel";
    case PanelHttpFailureKind::unknown:
        return "unknown";
    }
    return "unknown";
}

QString PanelHttpException::toString() const
{
    QString text =
        QStringLiteral("PanelHttpException [%1]").arg(QString::fromUtf8(kindName(m_kind)));
    // Without a message the text ends at the bracket, as in "PanelHttpException [cancel]".
    if (!m_message.isEmpty())
        text += QStringLiteral(": ") + m_message;
    return text;
}
