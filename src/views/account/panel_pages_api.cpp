/*
 * Supplies the QML singleton, with a fallback built over the process's panel storage and HTTP
 * instances, and turns the exception of a failed panel call into text for the pages.
 */
#include "views/account/panel_pages_api.h"

#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "views/account/panel_client_pages_api.h"

#include <QJSEngine>
#include <QQmlEngine>

PanelPagesApi *PanelPagesApi::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return new PanelClientPagesApi(PanelStorage::instance(), PanelHttp::instance(), parent);
    });
}

QString PanelPagesApi::errorText(const std::exception_ptr &error)
{
    return formatPanelApiError(error);
}
