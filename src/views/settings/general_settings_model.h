#pragma once

#include "views/settings/settings_page_model.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <functional>

struct ClashConfig;

// The general page of the core-configuration overrides, with the test URL dialog and the
// external controller: what each row shows and the one field each row writes. How a written
// field reaches the core follows from the cells it changes (live update, full apply or the
// next full apply); the external controller and the secret apply the whole configuration at
// once themselves.
class GeneralSettingsModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString logLevel READ logLevel NOTIFY changed)
    Q_PROPERTY(QVariantList logLevels READ logLevels CONSTANT)
    Q_PROPERTY(QString uaText READ uaText NOTIFY changed)
    Q_PROPERTY(QString keepAlive READ keepAlive NOTIFY changed)
    Q_PROPERTY(QString keepAliveText READ keepAliveText NOTIFY changed)
    Q_PROPERTY(QString keepAliveDefault READ keepAliveDefault NOTIFY changed)
    Q_PROPERTY(QString testUrl READ testUrl NOTIFY changed)
    Q_PROPERTY(QString mixedPort READ mixedPort NOTIFY changed)
    Q_PROPERTY(bool ipv6 READ ipv6 NOTIFY changed)
    Q_PROPERTY(bool allowLan READ allowLan NOTIFY changed)
    Q_PROPERTY(bool unifiedDelay READ unifiedDelay NOTIFY changed)
    Q_PROPERTY(bool findProcess READ findProcess NOTIFY changed)
    Q_PROPERTY(bool tcpConcurrent READ tcpConcurrent NOTIFY changed)
    Q_PROPERTY(bool geodataLoader READ geodataLoader NOTIFY changed)
    Q_PROPERTY(bool externalController READ externalController NOTIFY changed)
    // The control secret; shown masked unless the user asks to see it.
    Q_PROPERTY(bool hasSecret READ hasSecret NOTIFY changed)
    Q_PROPERTY(QString secret READ secret NOTIFY changed)
    Q_PROPERTY(QString maskedSecret READ maskedSecret NOTIFY changed)
    // The test URL dialog.
    Q_PROPERTY(QStringList testUrlPresets READ testUrlPresets CONSTANT)
    Q_PROPERTY(bool customTestUrl READ customTestUrl NOTIFY changed)
    Q_PROPERTY(bool overrideTestUrl READ overrideTestUrl NOTIFY changed)

public:
    using SettingsPageModel::SettingsPageModel;

    QString logLevel() const;
    QVariantList logLevels() const;
    QString uaText() const;
    QString keepAlive() const;
    QString keepAliveText() const;
    QString keepAliveDefault() const;
    QString testUrl() const;
    QString mixedPort() const;
    bool ipv6() const;
    bool allowLan() const;
    bool unifiedDelay() const;
    bool findProcess() const;
    bool tcpConcurrent() const;
    bool geodataLoader() const;
    bool externalController() const;
    bool hasSecret() const;
    QString secret() const;
    QString maskedSecret() const;
    static QStringList testUrlPresets();
    bool customTestUrl() const;
    bool overrideTestUrl() const;

    Q_INVOKABLE void setLogLevel(const QString &level);
    // The user-agent dialog offers only "Default": picking it keeps no user agent.
    Q_INVOKABLE void clearUa();
    // A text the keep-alive dialog accepted.
    Q_INVOKABLE void setKeepAlive(const QString &text);
    Q_INVOKABLE void setIpv6(bool on);
    Q_INVOKABLE void setAllowLan(bool on);
    Q_INVOKABLE void setUnifiedDelay(bool on);
    Q_INVOKABLE void setFindProcess(bool on);
    Q_INVOKABLE void setTcpConcurrent(bool on);
    Q_INVOKABLE void setGeodataLoader(bool on);
    // Opening makes a new secret; either way the whole configuration is applied.
    Q_INVOKABLE void setExternalController(bool open);
    // The secret dialog's save: stored as typed, then the whole configuration is applied.
    Q_INVOKABLE void saveSecret(const QString &secret);
    Q_INVOKABLE void copySecret();
    Q_INVOKABLE void setTestUrl(const QString &url);
    Q_INVOKABLE void setOverrideTestUrl(bool on);

protected:
    QList<StateCell *> watched(SettingsSource &source) const override;

private:
    const ClashConfig &config() const;
    void write(const std::function<void(ClashConfig &)> &change);
};
