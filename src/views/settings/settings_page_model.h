#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class SettingsSource;
class StateCell;

// The base of the settings pages' view models: nothing happens until `source` is set; then
// `changed` is heard whenever one of the cells the page shows changes, and when the
// interface's language changes, so every text the model formats follows at once.
class SettingsPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("views/settings/settings_source.h")
    Q_PROPERTY(SettingsSource *source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit SettingsPageModel(QObject *parent = nullptr);

    SettingsSource *source() const { return m_source; }
    void setSource(SettingsSource *source);

signals:
    void sourceChanged();
    void changed();

protected:
    // The cells whose changes the page shows.
    virtual QList<StateCell *> watched(SettingsSource &source) const = 0;

private:
    QPointer<SettingsSource> m_source;
    QList<QMetaObject::Connection> m_connections;
};
