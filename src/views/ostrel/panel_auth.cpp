#include "views/ostrel/panel_auth.h"

#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "views/ostrel/panel_client_auth.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {
QPointer<PanelAuth> s_instance;
} // namespace

bool PanelAuth::isRefusal(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PanelHttpException &failure) {
        const auto &response = failure.response();
        return response && (response->status == 401 || response->status == 403);
    } catch (...) {
        return false;
    }
}

QString PanelAuth::errorText(const std::exception_ptr &error)
{
    return formatPanelApiError(error);
}

void PanelAuth::setProcessInstance(PanelAuth *auth)
{
    s_instance = auth;
}

PanelAuth *PanelAuth::processInstance()
{
    return s_instance;
}

PanelAuth *PanelAuth::create(QQmlEngine *engine, QJSEngine *)
{
    PanelAuth *auth = s_instance ? s_instance.data() : new PanelClientAuth(engine);
    QJSEngine::setObjectOwnership(auth, QJSEngine::CppOwnership);
    return auth;
}
