/*
 * Turns each compiled-in catalogue into a hash of parsed messages the first time its locale is
 * requested, and keeps it until the process ends. The texts come from the table of that locale,
 * the placeholder names from the key table that all catalogues share.
 */
#include "l10n/intl/message_lookup.h"

#include "l10n/intl/catalogue_data.h"

namespace {
QHash<QString, QStringList> placeholdersByKey()
{
    QHash<QString, QStringList> placeholders;
    for (const auto &key : catalogueKeys()) {
        QStringList names;
        if (!key.firstPlaceholder.empty())
            names << catalogueText(key.firstPlaceholder);
        if (!key.secondPlaceholder.empty())
            names << catalogueText(key.secondPlaceholder);
        // Fixed texts get no entry; the constructor's value() then yields an empty list, which
        // makes Message keep the text whole.
        if (!names.isEmpty())
            placeholders.insert(catalogueText(key.key), names);
    }
    return placeholders;
}
} // namespace

MessageLookup::MessageLookup(const QString &localeName)
    : m_localeName(localeName)
{
    // Built once for all catalogues. The order of names here sets the order of arguments, even
    // where a translation places them differently.
    static const auto placeholders = placeholdersByKey();
    const auto entries = catalogueEntries(std::u16string_view(
        reinterpret_cast<const char16_t *>(localeName.utf16()), size_t(localeName.size())));
    m_messages.reserve(qsizetype(entries.size()));
    for (const auto &entry : entries) {
        const auto key = catalogueText(entry.key);
        m_messages.insert(key, Message(catalogueText(entry.text), placeholders.value(key)));
    }
}

const QStringList &MessageLookup::localeNames()
{
    // Each name needs its own branch in forLocale(), which returns null for any other.
    static const QStringList names = {QStringLiteral("en"), QStringLiteral("zh_CN"),
                                      QStringLiteral("zh_TC")};
    return names;
}

const MessageLookup *MessageLookup::forLocale(const QString &localeName)
{
    if (localeName == u"en") {
        // A local static is initialised on first use and only once, even with concurrent callers.
        static const MessageLookup english(localeName);
        return &english;
    }
    if (localeName == u"zh_CN") {
        static const MessageLookup simplified(localeName);
        return &simplified;
    }
    if (localeName == u"zh_TC") {
        static const MessageLookup traditional(localeName);
        return &traditional;
    }
    return nullptr;
}

const Message *MessageLookup::message(const QString &key) const
{
    const auto found = m_messages.constFind(key);
    // The pointer refers into the hash and is null for an unknown key.
    return found == m_messages.constEnd() ? nullptr : &found.value();
}
