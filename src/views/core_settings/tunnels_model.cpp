/*
 * Shows the tunnels of the patch config as a list and writes edits back to it. The data moves in a
 * circle: reload copies the tunnels from the config cell into m_entries, and the view reads them
 * through data and fields. save and remove change a copy of the list, which store puts into the
 * cell. They leave m_entries alone, because the cell's valueChanged signal brings the new list
 * back through reload.
 */
#include "views/core_settings/tunnels_model.h"

#include "cells/config_cells.h"
#include "common/base/naming.h"
#include "l10n/app_localizations.h"

TunnelsModel::TunnelsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TunnelsModel::setContext(CoreSettingsSource *context)
{
    if (m_context == context)
        return;
    // The old context's cell must be let go first, or its changes would go on triggering reload
    // after the switch.
    disconnect(m_watch);
    m_context = context;
    if (context)
        m_watch = connect(context->config().patchClashConfig(), &StateCell::valueChanged, this,
                          &TunnelsModel::reload);
    // Runs for a null context too, which empties the list.
    reload();
    emit contextChanged();
}

void TunnelsModel::reload()
{
    std::vector<TunnelEntry> next;
    if (m_context)
        next = m_context->config().patchClashConfig()->value().tunnels;
    // The cell holds the whole config, so its signal can also come from another setting. An equal
    // list stops here and spares the view a reset.
    if (next == m_entries)
        return;
    // count() reads m_entries, so the old size has to be taken before the new list moves in. An
    // edit in place resets the model but leaves countChanged silent.
    const int before = count();
    beginResetModel();
    m_entries = std::move(next);
    endResetModel();
    if (before != count())
        emit countChanged();
}

int TunnelsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TunnelsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == DisplayTextRole || role == Qt::DisplayRole)
        return displayValue(m_entries[index.row()]);
    return {};
}

QHash<int, QByteArray> TunnelsModel::roleNames() const
{
    return {{DisplayTextRole, "displayText"}};
}

QVariantMap TunnelsModel::fields(int index) const
{
    // An index outside the list, such as -1 for a new entry, gives the same four keys with empty
    // texts.
    if (index < 0 || index >= count())
        return {{QStringLiteral("network"), QString()},
                {QStringLiteral("address"), QString()},
                {QStringLiteral("target"), QString()},
                {QStringLiteral("proxy"), QString()}};
    const TunnelEntry &entry = m_entries[index];
    return {{QStringLiteral("network"),
             entry.network.value_or(QStringList()).join(QStringLiteral(", "))},
            {QStringLiteral("address"), entry.address.value_or(QString())},
            {QStringLiteral("target"), entry.target.value_or(QString())},
            {QStringLiteral("proxy"), entry.proxyName.value_or(QString())}};
}

std::optional<TunnelEntry> TunnelsModel::entryOf(const QString &id, const QString &network,
                                                 const QString &address, const QString &target,
                                                 const QString &proxy)
{
    QStringList protocols;
    // Blank pieces are dropped: "tcp, ,udp" gives tcp and udp.
    for (const QString &piece : network.split(QLatin1Char(','))) {
        const QString protocol = piece.trimmed();
        if (!protocol.isEmpty())
            protocols << protocol;
    }
    const QString listen = address.trimmed();
    const QString to = target.trimmed();
    const QString via = proxy.trimmed();
    if (listen.isEmpty() || to.isEmpty())
        return std::nullopt;
    TunnelEntry entry;
    entry.id = id;
    // With no protocol named the field stays unset instead of holding an empty list; fields shows
    // both as an empty text.
    if (!protocols.isEmpty())
        entry.network = protocols;
    entry.address = listen;
    entry.target = to;
    if (!via.isEmpty())
        entry.proxyName = via;
    return entry;
}

QString TunnelsModel::save(int index, const QString &network, const QString &address,
                           const QString &target, const QString &proxy)
{
    // Whatever index lies outside the list means adding, not only -1. An edited entry keeps its
    // id, a new one gets a fresh UUID.
    const bool editing = index >= 0 && index < count();
    const QString id = editing ? m_entries[index].id : Naming::uuidV4();
    const std::optional<TunnelEntry> entry = entryOf(id, network, address, target, proxy);
    if (!entry) {
        const AppLocalizations &texts = AppLocalizations::instance();
        return texts.emptyTip(texts.tunnelAddress());
    }
    std::vector<TunnelEntry> next = m_entries;
    if (editing)
        next[index] = *entry;
    else
        next.push_back(*entry);
    store(std::move(next));
    return {};
}

void TunnelsModel::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    std::vector<TunnelEntry> next = m_entries;
    next.erase(next.begin() + index);
    store(std::move(next));
}

void TunnelsModel::store(std::vector<TunnelEntry> entries)
{
    if (!m_context)
        return;
    // Only the tunnels are replaced in the config that update hands over, so its other settings
    // pass through unchanged.
    m_context->config().patchClashConfig()->update([&entries](ClashConfig config) {
        config.tunnels = std::move(entries);
        return config;
    });
}
