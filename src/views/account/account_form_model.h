#pragma once

#include "views/account/panel_pages_api.h"
#include "views/panel_page/panel_form_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// An account form (registration, password reset) sent over the panel's interface.
class AccountFormModel : public PanelFormModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PanelPagesApi *api MEMBER m_api NOTIFY apiChanged)

public:
    using PanelFormModel::PanelFormModel;

signals:
    void apiChanged();

protected:
    QPointer<PanelPagesApi> m_api;
};
