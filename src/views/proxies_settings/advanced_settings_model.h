#pragma once

#include "views/proxies_settings/proxies_settings_source.h"
#include "widgets/enums/qml_enums.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The advanced settings of the proxies screen and its icon configuration: the node exclusion
// filter and the health-check time-out (both take effect at the next full apply, which is
// asked for), the delay-test concurrency, the delay animation and the map from group-name
// patterns to icons. Every row shows the stored value. Does nothing until `source` is set.
class AdvancedSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProxiesSettingsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString nodeExcludeFilter READ nodeExcludeFilter NOTIFY changed)
    Q_PROPERTY(int concurrencyLimit READ concurrencyLimit NOTIFY changed)
    Q_PROPERTY(int healthCheckTimeout READ healthCheckTimeout NOTIFY changed)
    Q_PROPERTY(
        QmlDelayAnimationType::DelayAnimationType delayAnimation READ delayAnimation NOTIFY changed)
    // The subtitles are the rows' descriptions; the option lists with their labels:
    Q_PROPERTY(QVariantList concurrencyOptions READ concurrencyOptions CONSTANT)
    Q_PROPERTY(QVariantList concurrencyTexts READ concurrencyTexts NOTIFY languageChanged)
    Q_PROPERTY(QVariantList timeoutOptions READ timeoutOptions CONSTANT)
    Q_PROPERTY(QVariantList timeoutTexts READ timeoutTexts CONSTANT)
    Q_PROPERTY(QVariantList animationOptions READ animationOptions CONSTANT)
    Q_PROPERTY(QVariantList animationTexts READ animationTexts NOTIFY languageChanged)
    // The icon configuration as [pattern, icon] pairs in its order.
    Q_PROPERTY(QVariantList iconEntries READ iconEntries NOTIFY changed)

public:
    explicit AdvancedSettingsModel(QObject *parent = nullptr);

    ProxiesSettingsSource *source() const { return m_source; }
    void setSource(ProxiesSettingsSource *source);

    QString nodeExcludeFilter() const;
    int concurrencyLimit() const;
    int healthCheckTimeout() const;
    QmlDelayAnimationType::DelayAnimationType delayAnimation() const;
    QVariantList iconEntries() const;

    static QVariantList concurrencyOptions();
    static QVariantList concurrencyTexts();
    static QVariantList timeoutOptions();
    static QVariantList timeoutTexts();
    static QVariantList animationOptions();
    static QVariantList animationTexts();

    // Stores the trimmed filter and asks for the apply; a filter the validator refuses is
    // not stored (false).
    Q_INVOKABLE bool submitFilter(const QString &text);
    Q_INVOKABLE void setConcurrencyLimit(int limit);
    Q_INVOKABLE void setHealthCheckTimeout(int milliseconds);
    Q_INVOKABLE void setDelayAnimation(int animation);
    // The whole map, as the map editor gives it.
    Q_INVOKABLE void setIconEntries(const QVariantList &entries);

signals:
    void sourceChanged();
    void changed();
    void languageChanged();

private:
    QPointer<ProxiesSettingsSource> m_source;
};
