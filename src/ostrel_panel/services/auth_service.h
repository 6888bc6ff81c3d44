#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/forgot_password_request.h"
#include "ostrel_panel/models/login_request.h"
#include "ostrel_panel/models/register_request.h"
#include "ostrel_panel/models/user.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

// Login, registration, password reset and the user record.
class AuthService {
public:
    // The panel client it talks through (and, for the login, the storage it keeps the token
    // in); the process's own unless given. A service must outlive the calls it starts.
    explicit AuthService(PanelHttp &http = PanelHttp::instance(),
                         PanelStorage &storage = PanelStorage::instance());

    // The reply body as an object (empty when there is none); no envelope check.
    QCoro::Task<nlohmann::ordered_json> login(LoginRequest request);
    QCoro::Task<nlohmann::ordered_json> registerAccount(RegisterRequest request);
    // Both fail on a refusal in the reply's envelope (which comes with status 200).
    QCoro::Task<> forgotPassword(ForgotPasswordRequest request);
    QCoro::Task<> sendVerificationCode(QString email);
    // Fails with "Invalid user info" (carrying the reply) when "data" is no object.
    QCoro::Task<User> getUserInfo();

    // The whole login: the token of the reply is stored (a reply without one fails and
    // leaves no earlier token behind), the clients are reset, the user is loaded to confirm
    // the token, and only then are the credentials saved.
    QCoro::Task<User> signIn(LoginRequest request, bool rememberCredentials);
    // The same for a new account: token and e-mail stored, the password is not.
    QCoro::Task<User> signUp(RegisterRequest request);
    // Ends the session: the stored token goes, then the clients are made afresh without it.
    // The e-mail and any remembered credentials stay.
    QCoro::Task<> signOut();
    // Ends the session of `token` at the panel ("/user/logout"), so that the token is of no use
    // wherever it may still be stored. The outcome is logged; nothing is thrown. `http` must
    // outlive the call.
    static QCoro::Task<> endSession(PanelHttp &http, QString token);

private:
    // Stores the reply's token; a reply without one clears any stored token and fails.
    QCoro::Task<> acceptToken(nlohmann::ordered_json body, QString fallback);

    PanelHttp *m_http;
    PanelStorage *m_storage;
};
