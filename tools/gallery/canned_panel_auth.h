#pragma once

#include "ostrel_panel/api/api_business_exception.h"
#include "views/ostrel/panel_auth.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

#include <chrono>

// The panel of the gallery: a remembered demo address, and a login that is refused after
// a moment, so the login screen shows its busy and its error state.
class CannedPanelAuth : public PanelAuth {
public:
    using PanelAuth::PanelAuth;

    QCoro::Task<SavedCredentials> savedCredentials() override
    {
        co_return SavedCredentials{QStringLiteral("demo@tavrix.local"), {}, false};
    }
    QCoro::Task<std::optional<QString>> storedToken() override { co_return std::nullopt; }
    QCoro::Task<> clearToken() override { co_return; }
    QCoro::Task<User> fetchUser() override
    {
        co_return User{.email = QStringLiteral("demo@tavrix.local")};
    }
    QCoro::Task<User> signIn(QString, QString, bool) override
    {
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(std::chrono::milliseconds(300));
        co_await wait;
        throw ApiBusinessException(QStringLiteral("邮箱或密码错误"));
    }
};
