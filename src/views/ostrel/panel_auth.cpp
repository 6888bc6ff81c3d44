/*
 * Sorts and words the failures of panel calls, and makes the panel client's implementation for an
 * engine that has no instance.
 */
#include "views/ostrel/panel_auth.h"

#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "views/ostrel/panel_client_auth.h"

#include <QJSEngine>
#include <QQmlEngine>

bool PanelAuth::isRefusal(const std::exception_ptr &error)
{
    try {
        // Rethrown to find its type, so `error` must not be null. A failure without a response is
        // no refusal.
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

PanelAuth *PanelAuth::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) { return new PanelClientAuth(parent); });
}
