/*
 * Turns the provider list of a ProvidersSource into rows grouped by type. Setting a source, or a
 * change of its list, leads to reload, which replaces the rows and their reference time in one
 * model reset; data then formats each row on demand from those two. The row actions go the other
 * way: they translate a row number into a provider's name and hand it to the source, leaving the
 * rows as they are until the next reload.
 */
#include "views/providers/providers_model.h"

#include "common/base/date_time_extension.h"
#include "l10n/app_localizations.h"
#include "models/traffic_value.h"

#include <QVariantMap>

namespace {
const QString kProxy = QStringLiteral("Proxy");
const QString kRule = QStringLiteral("Rule");
const QString kSeparator = QStringLiteral("  ·  ");
} // namespace

ProvidersModel::ProvidersModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ProvidersModel::setSource(ProvidersSource *source)
{
    if (m_source == source)
        return;
    // Without this the old list would go on reloading a model that now shows another one.
    if (m_source)
        disconnect(&m_source->providers(), nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(&source->providers(), &StateCell::valueChanged, this, &ProvidersModel::reload);
    reload();
    emit sourceChanged();
}

void ProvidersModel::reload()
{
    const int before = count();
    beginResetModel();
    m_rows = m_source ? ordered(m_source->providers().value()) : std::vector<ExternalProvider>{};
    // Taken once per reload, so the ages in all rows are measured from the same moment and stand
    // still until the next reload.
    m_now = QDateTime::currentDateTime();
    endResetModel();
    if (count() != before)
        emit countChanged();
}

std::vector<ExternalProvider>
ProvidersModel::ordered(const std::vector<ExternalProvider> &providers)
{
    std::vector<ExternalProvider> rows;
    // One pass per type keeps the incoming order within each type: Rule a, Proxy b, Rule c becomes
    // b, a, c.
    for (const QString &type : {kProxy, kRule}) {
        for (const ExternalProvider &provider : providers) {
            if (provider.type == type)
                rows.push_back(provider);
        }
    }
    return rows;
}

int ProvidersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProvidersModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ExternalProvider &provider = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case NameRole:
        return provider.name;
    case SectionRole:
        return provider.type == kProxy ? appLocalizations().proxyProviders()
                                       : appLocalizations().ruleProviders();
    case DescriptionRole:
        return description(provider, m_now);
    case SubscriptionRole: {
        // A QVariant holding nullptr reaches QML as null, whereas an empty QVariant would arrive
        // as undefined.
        if (!provider.subscriptionInfo)
            return QVariant::fromValue(nullptr);
        const SubscriptionInfo &info = *provider.subscriptionInfo;
        return QVariantMap{{QStringLiteral("upload"), double(info.upload)},
                           {QStringLiteral("download"), double(info.download)},
                           {QStringLiteral("total"), double(info.total)}};
    }
    case CanSyncRole:
        return provider.vehicleType == QLatin1String("HTTP");
    case UpdatingRole:
        return provider.isUpdating;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProvidersModel::roleNames() const
{
    return {{NameRole, "name"},
            {SectionRole, "section"},
            {DescriptionRole, "description"},
            {SubscriptionRole, "subscription"},
            {CanSyncRole, "canSync"},
            {UpdatingRole, "updating"}};
}

QString ProvidersModel::trafficText(const std::optional<SubscriptionInfo> &info)
{
    return info ? info->usageText() : QString();
}

QString ProvidersModel::description(const ExternalProvider &provider, const QDateTime &now)
{
    const QString age =
        DateTimeExtension::lastUpdateTimeDesc(provider.updateAt, now, [](QStringView key) {
            return appLocalizations().messageForKey(key.toString());
        });
    const QString traffic = trafficText(provider.subscriptionInfo);
    // Without traffic the line starts with the age, so no separator stands in front. The entry
    // count is left out when it is 0.
    QString text = traffic.isEmpty() ? age : traffic + kSeparator + age;
    if (provider.count != 0)
        text += kSeparator + QString::number(provider.count) + appLocalizations().entries();
    return text;
}

void ProvidersModel::refresh(int row) const
{
    // The range is checked before the cast, since a row of -1 would turn into a huge index.
    if (m_source && row >= 0 && row < count())
        m_source->refresh(m_rows[static_cast<size_t>(row)].name);
}

void ProvidersModel::refreshAll() const
{
    if (m_source)
        m_source->refreshAll();
}

void ProvidersModel::sideLoad(int row, const QUrl &fileUrl) const
{
    if (m_source && row >= 0 && row < count())
        m_source->sideLoad(m_rows[static_cast<size_t>(row)].name, fileUrl);
}
