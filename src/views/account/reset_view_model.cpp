/*
 * Runs the two requests of a password reset, one for the e-mailed code and one for the new
 * password, each in a detached coroutine. The public methods check the input and set the inherited
 * busy flag before starting; the coroutine clears it once the answer is in, so neither request
 * starts while the other runs.
 */
#include "views/account/reset_view_model.h"

#include "common/async/detached_task.h"

namespace {
const QString kResetTag = QStringLiteral("[Reset]");
} // namespace

ResetViewModel::ResetViewModel(QObject *parent)
    : AccountFormModel(parent)
{
}

void ResetViewModel::sendCode()
{
    const QString email = m_email.trimmed();
    if (!m_api || busy() || email.isEmpty())
        return;
    setBusy(true);
    setErrorText({});
    startDetached(runSendCode(email), kResetTag);
}

QCoro::Task<> ResetViewModel::runSendCode(QString email)
{
    // Becomes null if the page is destroyed during the await, so it is checked before any member
    // is used again.
    QPointer<ResetViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    std::exception_ptr failure;
    try {
        co_await api->sendResetCode(std::move(email));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure)
        setErrorText(PanelPagesApi::errorText(failure));
    else
        emit notice(QStringLiteral("验证码已发送"));
}

void ResetViewModel::submit()
{
    if (!m_api || busy())
        return;
    // Compared untrimmed: "abc " and "abc" differ here, while the e-mail and the code are trimmed
    // below.
    if (m_password != m_confirmation) {
        setErrorText(QStringLiteral("两次密码不一致"));
        return;
    }
    setBusy(true);
    setErrorText({});
    startDetached(runReset({m_email.trimmed(), m_password, m_confirmation, m_code.trimmed()}),
                  kResetTag);
}

QCoro::Task<> ResetViewModel::runReset(ForgotPasswordRequest request)
{
    QPointer<ResetViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    std::exception_ptr failure;
    try {
        co_await api->resetPassword(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure) {
        setErrorText(PanelPagesApi::errorText(failure));
        co_return;
    }
    emit finished();
}
