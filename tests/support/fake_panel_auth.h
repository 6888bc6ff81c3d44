#pragma once

#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "views/ostrel/panel_auth.h"

#include <QStringList>

#include <QCoro/QCoroSignal>

#include <functional>
#include <optional>

// A PanelAuth for screen tests: canned credentials, token and user, a log of the calls, and
// switches that hold a login, or the answer of the saved credentials (a slow store), until
// release() so a test can look at the form in between.
class FakePanelAuth : public PanelAuth {
    Q_OBJECT

public:
    using PanelAuth::PanelAuth;

    static std::exception_ptr refused(int status = 401)
    {
        PanelResponse response;
        response.status = status;
        return std::make_exception_ptr(PanelHttpException(PanelHttpFailureKind::badResponse,
                                                          QStringLiteral("refused"), response));
    }
    static std::exception_ptr unreachable()
    {
        return std::make_exception_ptr(PanelHttpException(PanelHttpFailureKind::connectionError,
                                                          QStringLiteral("connection refused")));
    }
    static std::exception_ptr message(const QString &text)
    {
        return std::make_exception_ptr(ApiBusinessException(text));
    }

    SavedCredentials saved;
    std::optional<QString> token;
    // The user fetch and the login answer this user unless their failure is set.
    User user{.email = QStringLiteral("demo@tavrix.local")};
    std::exception_ptr userFailure;
    std::exception_ptr signInFailure;
    bool holdSignIn = false;
    bool holdSaved = false;
    QStringList calls;

    void release() { emit released(); }

    QCoro::Task<SavedCredentials> savedCredentials() override
    {
        calls << QStringLiteral("savedCredentials");
        if (holdSaved) {
            co_await qCoro(this, &FakePanelAuth::released);
            // Logged in the same turn of the event loop that hands the answer to its caller.
            calls << QStringLiteral("savedCredentials answered");
        }
        co_return SavedCredentials(saved);
    }
    QCoro::Task<std::optional<QString>> storedToken() override
    {
        calls << QStringLiteral("storedToken");
        co_return std::optional<QString>(token);
    }
    QCoro::Task<> clearToken() override
    {
        calls << QStringLiteral("clearToken");
        token.reset();
        co_return;
    }
    QCoro::Task<User> fetchUser() override
    {
        calls << QStringLiteral("fetchUser");
        if (userFailure)
            std::rethrow_exception(userFailure);
        co_return User(user);
    }
    QCoro::Task<User> signIn(QString email, QString password, bool remember) override
    {
        calls << QStringLiteral("signIn %1 %2 %3").arg(email, password, remember ? "1" : "0");
        if (holdSignIn)
            co_await qCoro(this, &FakePanelAuth::released);
        if (signInFailure)
            std::rethrow_exception(signInFailure);
        token = QStringLiteral("fresh");
        co_return User(user);
    }

signals:
    void released();
};
