/*
 * Checks the login fields, the empty case first so that it gets its own message.
 */
#include "views/ostrel/login_rules.h"

namespace LoginRules {

QString emailError(const QString &email)
{
    if (email.trimmed().isEmpty())
        return QStringLiteral("请输入邮箱");
    if (!email.contains(QLatin1Char('@')))
        return QStringLiteral("请输入有效邮箱");
    return {};
}

QString passwordError(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    // Five characters fail, six pass.
    if (password.size() < 6)
        return QStringLiteral("密码至少6位");
    return {};
}

} // namespace LoginRules
