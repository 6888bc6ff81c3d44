/*
 * Checks the two passwords against each other, then sends the registration in a detached coroutine
 * that ends in an error text or the new user. submit() sets the busy flag and run() clears it, so
 * a second press during a request does nothing.
 */
#include "views/account/register_view_model.h"

#include "common/async/detached_task.h"

RegisterViewModel::RegisterViewModel(QObject *parent)
    : AccountFormModel(parent)
{
}

void RegisterViewModel::submit()
{
    if (!m_api || busy())
        return;
    // Compared as typed; everything else is the panel's to check.
    if (m_password != m_confirmation) {
        setErrorText(QStringLiteral("两次密码不一致"));
        return;
    }
    RegisterRequest request{m_email.trimmed(), m_password, m_confirmation, std::nullopt};
    // A code of blanks only counts as none: inviteCode stays nullopt.
    if (!m_inviteCode.trimmed().isEmpty())
        request.inviteCode = m_inviteCode.trimmed();
    setBusy(true);
    setErrorText({});
    startDetached(run(std::move(request)), QStringLiteral("[Register]"));
}

QCoro::Task<> RegisterViewModel::run(RegisterRequest request)
{
    // The page may be destroyed during the await; `self` is null then, and no member may be
    // touched.
    QPointer<RegisterViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    std::exception_ptr failure;
    std::optional<User> user;
    try {
        // Stores the token and the e-mail even when the page is gone by then.
        user = co_await api->registerAccount(std::move(request));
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
    // Without a failure `user` was assigned, so it can be dereferenced.
    emit registered({{QStringLiteral("email"), user->email},
                     {QStringLiteral("displayName"), user->displayName()}});
}
