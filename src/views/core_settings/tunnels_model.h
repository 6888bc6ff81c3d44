#pragma once

#include "models/tunnel_entry.h"
#include "views/core_settings/core_settings_source.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The forwarding tunnels of the overrides, one row per entry with its one-line summary.
// Adding, editing and deleting write the whole list back. Does nothing until `context` is set.
class TunnelsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CoreSettingsSource *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { DisplayTextRole = Qt::UserRole + 1 };

    explicit TunnelsModel(QObject *parent = nullptr);

    CoreSettingsSource *context() const { return m_context; }
    void setContext(CoreSettingsSource *context);
    int count() const { return static_cast<int>(m_entries.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The dialog's fields of an entry: network (joined by ", "), address, target, proxy.
    Q_INVOKABLE QVariantMap fields(int index) const;
    // Saves the dialog's fields as a new entry (index -1) or over the entry at `index`;
    // gives the error to show instead when the listen address or the target is empty.
    Q_INVOKABLE QString save(int index, const QString &network, const QString &address,
                             const QString &target, const QString &proxy);
    Q_INVOKABLE void remove(int index);

    // The entry the dialog's fields make, keeping `id`; nothing when a required field is empty.
    static std::optional<TunnelEntry> entryOf(const QString &id, const QString &network,
                                              const QString &address, const QString &target,
                                              const QString &proxy);

signals:
    void contextChanged();
    void countChanged();

private:
    void reload();
    void store(std::vector<TunnelEntry> entries);

    QPointer<CoreSettingsSource> m_context;
    QMetaObject::Connection m_watch;
    std::vector<TunnelEntry> m_entries;
};
