#pragma once

#include "views/account/panel_pages_api.h"
#include "views/panel_page/panel_page_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// An account page that loads its content over the panel's interface.
class AccountPageModel : public PanelPageModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PanelPagesApi *api MEMBER m_api NOTIFY apiChanged)

public:
    using PanelPageModel::PanelPageModel;

signals:
    void apiChanged();

protected:
    QPointer<PanelPagesApi> m_api;
};
