#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class SettingsSource;

// The ports dialog's form: the texts of the mixed, HTTP, SOCKS, redirect and transparent-proxy
// ports (in that order), read from the overrides when `source` is set. A field's error shows
// once the field was edited or a submit was tried. Submit checks all five, the hidden ones
// too (the four behind the expand button are shown when one of them fails), and writes them
// in one update; Reset writes the defaults. Both tell `done` when they wrote.
class PortsForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("views/settings/settings_source.h")
    Q_PROPERTY(SettingsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QStringList texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QStringList errors READ errors NOTIFY textsChanged)
    Q_PROPERTY(QStringList labels READ labels NOTIFY textsChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)

public:
    enum Field { Mixed, Http, Socks, Redir, Tproxy, FieldCount };
    Q_ENUM(Field)

    explicit PortsForm(QObject *parent = nullptr);

    SettingsSource *source() const { return m_source; }
    void setSource(SettingsSource *source);
    QStringList texts() const { return m_texts; }
    QStringList errors() const;
    QStringList labels() const;
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // The message of one field over the texts of all five; empty when it is valid.
    static QString fieldError(int field, const QStringList &texts);

    Q_INVOKABLE void setText(int field, const QString &text);
    // Writes the five ports when all are valid; true when it wrote.
    Q_INVOKABLE bool submit();
    // Writes the defaults: the application's mixed port, the other four off.
    Q_INVOKABLE void reset();

signals:
    void sourceChanged();
    void textsChanged();
    void expandedChanged();
    void done();

private:
    QPointer<SettingsSource> m_source;
    QStringList m_texts;
    QList<bool> m_touched;
    bool m_expanded = false;
};
