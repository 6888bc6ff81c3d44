#pragma once

#include <QString>

#include <span>
#include <string_view>

// The catalogues compiled into the program, generated at build time from the
// messages_<locale>.json files beside this header.

// Who reads a key: a named accessor of AppLocalizations, messageForKey with a name formed
// at run time, or no code of the application (the native side may still ask for it).
enum class MessageReader { Accessor, MessageForKey, None };

// One key as the English catalogue declares it.
struct CatalogueKey {
    std::u16string_view key;
    MessageReader reader;
    std::u16string_view accessorName;      // empty unless reader is Accessor
    std::u16string_view firstPlaceholder;  // empty for a fixed text
    std::u16string_view secondPlaceholder; // empty unless the text takes two arguments
};

// One text of one catalogue; placeholders are written {name}.
struct CatalogueEntry {
    std::u16string_view key;
    std::u16string_view text;
};

// Every key, in catalogue order.
std::span<const CatalogueKey> catalogueKeys();

// The texts of the catalogue named exactly localeName ("en", "zh_CN", "zh_TC"); empty for
// any other name.
std::span<const CatalogueEntry> catalogueEntries(std::u16string_view localeName);

// A catalogue text as a QString (the tables hold UTF-16 literals).
inline QString catalogueText(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}
