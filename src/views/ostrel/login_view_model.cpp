/*
 * Runs the login form: setAuth starts the filling from the saved credentials, submit checks the
 * fields and starts the login, and loggedIn reports its success. The public setters mark a field
 * as edited and then call the fill methods, which the saved credentials use directly. The edited
 * flags are thus what keeps a late answer of the store from overwriting the user's input.
 */
#include "views/ostrel/login_view_model.h"

#include "common/async/detached_task.h"
#include "common/config/app_config.h"
#include "common/desktop/app_navigator.h"
#include "views/ostrel/login_rules.h"

#include <QFile>

LoginViewModel::LoginViewModel(QObject *parent)
    : PanelFormModel(parent)
{
}

void LoginViewModel::setAuth(PanelAuth *auth)
{
    if (m_auth == auth)
        return;
    // Also true when the former auth was destroyed, as the QPointer is null then. Replacing one
    // living auth by another does not load the credentials again.
    const bool first = !m_auth;
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    emit authChanged();
    if (!m_auth)
        return;
    connect(m_auth, &PanelAuth::storedLoginAvailable, this,
            &LoginViewModel::onStoredLoginAvailable);
    if (first)
        startDetached(loadSavedCredentials(), QStringLiteral("[Login]"));
}

void LoginViewModel::onStoredLoginAvailable()
{
    // What the store could not give at the start fills what the user left alone; the stored
    // login is taken up only while the user has not typed (then they are offered it).
    startDetached(loadSavedCredentials(), QStringLiteral("[Login]"));
    // While a login runs, the stored one is not offered.
    if (!busy())
        emit storedLoginAvailable(m_emailEdited || m_passwordEdited || m_rememberEdited);
}

void LoginViewModel::setEmail(const QString &email)
{
    // Compared before the fill changes m_email: writing back the same text is no edit, and once
    // set the flag stays set.
    m_emailEdited = m_emailEdited || m_email != email;
    fillEmail(email);
}

void LoginViewModel::setPassword(const QString &password)
{
    m_passwordEdited = m_passwordEdited || m_password != password;
    fillPassword(password);
}

void LoginViewModel::setRemember(bool remember)
{
    m_rememberEdited = m_rememberEdited || m_remember != remember;
    fillRemember(remember);
}

// Leaves the edited flag alone, so a saved value put in here does not count as typed.
void LoginViewModel::fillEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void LoginViewModel::fillPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void LoginViewModel::fillRemember(bool remember)
{
    if (m_remember == remember)
        return;
    m_remember = remember;
    emit rememberChanged();
}

void LoginViewModel::setObscure(bool obscure)
{
    if (m_obscure == obscure)
        return;
    m_obscure = obscure;
    emit obscureChanged();
}

QUrl LoginViewModel::logo()
{
    const std::optional<AppConfig> &config = AppConfig::instance();
    const QString asset = config ? config->appLogoAsset : QStringLiteral("assets/images/icon.png");
    const QString path = QStringLiteral(":/") + asset;
    // The file check wants ":/assets/images/icon.png", the URL "qrc:/assets/images/icon.png".
    return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

QString LoginViewModel::appName()
{
    const std::optional<AppConfig> &config = AppConfig::instance();
    return config ? config->appName : QStringLiteral("App");
}

QCoro::Task<> LoginViewModel::loadSavedCredentials()
{
    // The page may close during the wait; no member may be touched before this is checked.
    QPointer<LoginViewModel> self(this);
    const PanelAuth::SavedCredentials saved = co_await m_auth->savedCredentials();
    if (!self)
        co_return;
    // The answer may come after the user started typing: what they typed stays, and the saved
    // password goes only under the address it was saved with.
    if (!m_emailEdited)
        fillEmail(saved.email);
    // Compares with the address now in the field, which may have been filled just above. If the
    // user typed another one, the saved password stays out.
    if (!m_passwordEdited && m_email.trimmed() == saved.email.trimmed())
        fillPassword(saved.password);
    if (!m_rememberEdited)
        fillRemember(saved.remember);
}

void LoginViewModel::submit()
{
    if (!m_auth || busy())
        return;
    // Both checks run before either result is looked at, so both messages can show at once; the
    // signal also removes those of the last try.
    m_emailError = LoginRules::emailError(m_email);
    m_passwordError = LoginRules::passwordError(m_password);
    emit fieldErrorsChanged();
    if (!m_emailError.isEmpty() || !m_passwordError.isEmpty())
        return;
    // Set before the task starts, so that a second press is turned away by the check at the top.
    setBusy(true);
    setErrorText({});
    startDetached(runLogin(m_email.trimmed(), m_password, m_remember), QStringLiteral("[Login]"));
}

QCoro::Task<> LoginViewModel::runLogin(QString email, QString password, bool remember)
{
    QPointer<PanelAuth> auth = m_auth;
    // The call moves the address out of `email`, so loggedIn needs this copy.
    const QString account = email;
    // Takes the texts by reference from this coroutine's frame and moves them out, so it can be
    // called only once.
    const auto call = [auth, &email, &password, remember] {
        return auth->signIn(std::move(email), std::move(password), remember);
    };
    if (co_await finishRequest(call))
        emit loggedIn(account);
}

void LoginViewModel::openRegister()
{
    if (m_navigator)
        startDetached(runRegister(), QStringLiteral("[Login]"));
}

void LoginViewModel::openForgot()
{
    if (m_navigator && !busy())
        startDetached(runForgot(), QStringLiteral("[Login]"));
}

QCoro::Task<> LoginViewModel::runRegister()
{
    QPointer<LoginViewModel> self(this);
    // A page closed without a user gives an invalid or null value, and nothing is reported.
    const QVariant user = co_await m_navigator->openPage(QStringLiteral("PanelRegisterPage"));
    // The registration page stored the new token itself; it closes with the user.
    if (self && user.isValid() && !user.isNull())
        emit loggedIn(user.toMap().value(QStringLiteral("email")).toString());
}

QCoro::Task<> LoginViewModel::runForgot()
{
    co_await m_navigator->openPage(QStringLiteral("PanelForgotPasswordPage"));
}
