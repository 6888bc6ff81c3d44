#include "models/record/bounded_text.h"

QString boundedText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype kept = limit;
    // A surrogate pair is kept whole or not at all.
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QStringLiteral("… (cut: %1 characters in all)").arg(text.size());
}
