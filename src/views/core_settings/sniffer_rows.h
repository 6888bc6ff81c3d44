#pragma once

#include "views/core_settings/settings_rows.h"

#include <QStringList>

// The sniffer page: the override switch, the sniffer's switches, the sniffed ports of HTTP,
// TLS and QUIC with their own destination override, and the four lists.
class SnifferRows : public SettingsRows {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SnifferRows(QObject *parent = nullptr);

    // The port list of a ports text: split at commas, each piece trimmed, empty ones dropped;
    // the pieces are kept as typed.
    static QStringList parsePorts(const QString &text);

protected:
    std::vector<Row> makeRows() override;
    std::vector<StateCell *> watched(CoreSettingsSource &context) const override;
};

// The NTP page: the override switch and the time service's settings.
class NtpRows : public SettingsRows {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NtpRows(QObject *parent = nullptr);

    // The offered servers; the first is the record's default. The custom marker follows them
    // in the options.
    static const QStringList &serverPresets();
    static QString customMarker() { return QStringLiteral("__CUSTOM_NTP_SERVER__"); }

protected:
    std::vector<Row> makeRows() override;
    std::vector<StateCell *> watched(CoreSettingsSource &context) const override;
};

// The experimental page: the override switch and the core's three experimental switches.
class ExperimentalRows : public SettingsRows {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ExperimentalRows(QObject *parent = nullptr);

protected:
    std::vector<Row> makeRows() override;
    std::vector<StateCell *> watched(CoreSettingsSource &context) const override;
};
