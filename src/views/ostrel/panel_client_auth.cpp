/*
 * Carries out PanelAuth with the panel's storage and authentication service. The constructor
 * registers a callback with the shared HTTP client that turns a refused token into sessionEnded,
 * and the destructor takes it back by its handle.
 */
#include "views/ostrel/panel_client_auth.h"

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <QPointer>

PanelClientAuth::PanelClientAuth(QObject *parent)
    : PanelAuth(parent)
{
    // The panel client queues this after the refused request has finished.
    m_unauthorizedHandle =
        PanelHttp::instance().setUnauthorizedCallback([self = QPointer<PanelClientAuth>(this)] {
            // A queued call may arrive after this object is destroyed; the QPointer is null then.
            // The signal's default argument reports the end as refused.
            if (self)
                emit self->sessionEnded();
        });
}

PanelClientAuth::~PanelClientAuth()
{
    PanelHttp::instance().clearUnauthorizedCallback(m_unauthorizedHandle);
}

QCoro::Task<PanelAuth::SavedCredentials> PanelClientAuth::savedCredentials()
{
    PanelStorage &storage = PanelStorage::instance();
    SavedCredentials saved;
    saved.email = (co_await storage.getEmail()).value_or(QString());
    saved.remember = co_await storage.getRememberCredentials();
    // The password is read only when remembering is on; otherwise it stays empty.
    if (saved.remember)
        saved.password = (co_await storage.getPassword()).value_or(QString());
    co_return saved;
}

QCoro::Task<std::optional<QString>> PanelClientAuth::storedToken()
{
    co_return co_await PanelStorage::instance().getToken();
}

QCoro::Task<> PanelClientAuth::clearToken()
{
    co_await AuthService().signOut();
}

QCoro::Task<User> PanelClientAuth::fetchUser()
{
    co_return co_await AuthService().getUserInfo();
}

QCoro::Task<User> PanelClientAuth::signIn(QString email, QString password, bool remember)
{
    LoginRequest request{std::move(email), std::move(password)};
    // A local of the coroutine, so it lives until the awaited login has ended.
    AuthService service;
    co_return co_await service.signIn(std::move(request), remember);
}
