#pragma once

#include "l10n/intl/message.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The messages of one language, by key. Three exist, one per catalogue, each built from the
// compiled-in catalogue at its first use.
class MessageLookup {
public:
    // The catalogue whose name is exactly localeName ("en", "zh_CN", "zh_TC"), else null.
    static const MessageLookup *forLocale(const QString &localeName);

    // The names of the catalogues, in the order the application offers them.
    static const QStringList &localeNames();

    const QString &localeName() const { return m_localeName; }
    QString toString() const { return m_localeName; }

    const Message *message(const QString &key) const;
    qsizetype size() const { return m_messages.size(); }
    QStringList keys() const { return m_messages.keys(); }

private:
    explicit MessageLookup(const QString &localeName);

    QString m_localeName;
    QHash<QString, Message> m_messages;
};
