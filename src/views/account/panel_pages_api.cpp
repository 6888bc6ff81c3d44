#include "views/account/panel_pages_api.h"

#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "views/account/panel_client_pages_api.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {
QPointer<PanelPagesApi> s_instance;
} // namespace

void PanelPagesApi::setProcessInstance(PanelPagesApi *api)
{
    s_instance = api;
}

PanelPagesApi *PanelPagesApi::create(QQmlEngine *engine, QJSEngine *)
{
    PanelPagesApi *api = s_instance ? s_instance.data()
                                    : new PanelClientPagesApi(PanelStorage::instance(),
                                                              PanelHttp::instance(), engine);
    QJSEngine::setObjectOwnership(api, QJSEngine::CppOwnership);
    return api;
}

QString PanelPagesApi::errorText(const std::exception_ptr &error)
{
    return formatPanelApiError(error);
}
