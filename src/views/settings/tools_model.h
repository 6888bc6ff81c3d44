#pragma once

#include "views/settings/settings_page_model.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The tools page: the More pages of the navigation, the settings rows (language, the DNS
// bypass switch, the settings pages, the version check) and, in developer mode, the
// developer page. A page row is { name, title, subtitle, icon, source, wrap }: `source` is
// the page's QML file (empty while the application has none) and `wrap` whether it is shown
// inside a titled scaffold (the More pages bring their own).
class ToolsModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList moreItems READ moreItems NOTIFY changed)
    Q_PROPERTY(QVariantList pageItems READ pageItems NOTIFY changed)
    // The developer page's QML file; empty while the application has none.
    Q_PROPERTY(QString developerSource READ developerSource NOTIFY changed)
    Q_PROPERTY(bool developerMode READ developerMode NOTIFY changed)
    // The language row: the stored choice ("" for the system's), the choices and their texts.
    Q_PROPERTY(QString localeText READ localeText NOTIFY changed)
    Q_PROPERTY(QString localeValue READ localeValue NOTIFY changed)
    Q_PROPERTY(QVariantList localeOptions READ localeOptions CONSTANT)
    Q_PROPERTY(QVariantList localeTexts READ localeTexts NOTIFY changed)
    Q_PROPERTY(bool remoteHostsMapping READ remoteHostsMapping NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)

public:
    using SettingsPageModel::SettingsPageModel;

    QVariantList moreItems() const;
    QVariantList pageItems() const;
    QString developerSource() const;
    bool developerMode() const;
    QString localeText() const;
    QString localeValue() const;
    QVariantList localeOptions() const;
    QVariantList localeTexts() const;
    bool remoteHostsMapping() const;
    QString versionText() const;

    // Two columns of rows from a window width of 600 on.
    Q_INVOKABLE static int columnsFor(double width);
    // The text of a stored language choice: the language's name, or "Default" for none.
    static QString localeName(const QString &locale);

    // "" stores no language (the system's is followed).
    Q_INVOKABLE void setLocale(const QString &locale);
    Q_INVOKABLE void setRemoteHostsMapping(bool enabled);
    Q_INVOKABLE void checkUpdate();

protected:
    QList<StateCell *> watched(SettingsSource &source) const override;
};
