/*
 * Turns the localIp cell into what the card shows: no value is loading, an empty string is no
 * network, and other text is the address itself.
 */
#include "views/dashboard/intranet_ip_model.h"

#include "cells/app_state_cells.h"
#include "l10n/app_localizations.h"

IntranetIpModel::IntranetIpModel(QObject *parent)
    : QObject(parent)
{
}

void IntranetIpModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    if (m_context)
        disconnect(m_context->app().localIp(), nullptr, this, nullptr);
    m_context = context;
    if (context)
        connect(context->app().localIp(), &StateCell::valueChanged, this,
                &IntranetIpModel::addressChanged);
    emit contextChanged();
    emit addressChanged();
}

bool IntranetIpModel::loading() const
{
    return !m_context || !m_context->app().localIp()->value().has_value();
}

QString IntranetIpModel::text() const
{
    // Covers both a missing context and a missing value, so the two dereferences below depend on
    // this return.
    if (loading())
        return {};
    const QString &address = *m_context->app().localIp()->value();
    return address.isEmpty() ? appLocalizations().noNetwork() : address;
}
