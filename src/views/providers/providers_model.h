#pragma once

#include "models/external_provider.h"
#include "views/providers/providers_source.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The rows of the providers sheet: the proxy providers, then the rule providers, each in the
// core's order, with their description line, usage figures and chips. Follows the provider
// list. Does nothing until `source` is set.
class ProvidersModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProvidersSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        // The section's title: "Proxy Providers" or "Rule Providers".
        SectionRole,
        DescriptionRole,
        // {upload, download, total} for the usage bar; null without subscription figures.
        SubscriptionRole,
        // Only providers the core downloads can be refreshed.
        CanSyncRole,
        UpdatingRole,
    };
    Q_ENUM(Role)

    explicit ProvidersModel(QObject *parent = nullptr);

    ProvidersSource *source() const { return m_source; }
    void setSource(ProvidersSource *source);
    int count() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "used / total" of the subscription figures ("used / Unlimited" without a total); empty
    // without figures or with nothing used of no total.
    static QString trafficText(const std::optional<SubscriptionInfo> &info);
    // The traffic, the age and the entry count, joined with "  ·  ".
    static QString description(const ExternalProvider &provider, const QDateTime &now);
    // The sheet's order: proxy providers, then rule providers (others are not shown).
    static std::vector<ExternalProvider> ordered(const std::vector<ExternalProvider> &providers);

    Q_INVOKABLE void refresh(int row) const;
    Q_INVOKABLE void refreshAll() const;
    Q_INVOKABLE void sideLoad(int row, const QUrl &fileUrl) const;
    // A row's Upload chip: the sheet asks for the file.
    Q_INVOKABLE void requestUpload(int row) { emit uploadRequested(row); }

signals:
    void sourceChanged();
    void countChanged();
    void uploadRequested(int row);

private:
    void reload();

    QPointer<ProvidersSource> m_source;
    std::vector<ExternalProvider> m_rows;
    QDateTime m_now;
};
