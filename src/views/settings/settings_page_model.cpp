/*
 * Ties a page model to the cells its subclass names in watched() and turns their changes into one
 * signal. Switching the source replaces those connections, while the language connection lasts as
 * long as the model.
 */
#include "views/settings/settings_page_model.h"

#include "cells/state_cell.h"
#include "l10n/app_localizations.h"
#include "views/settings/settings_source.h"

SettingsPageModel::SettingsPageModel(QObject *parent)
    : QObject(parent)
{
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &SettingsPageModel::changed);
}

void SettingsPageModel::setSource(SettingsSource *source)
{
    if (m_source == source)
        return;
    // Without this, cells of the former source would go on refreshing the page.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        const QList<StateCell *> cells = watched(*source);
        for (StateCell *cell : cells)
            m_connections << connect(cell, &StateCell::valueChanged, this,
                                     &SettingsPageModel::changed);
    }
    // Both signals come after the new connections are in place, so a handler already sees the new
    // source.
    emit sourceChanged();
    emit changed();
}
