/*
 * Decodes result codes and date-times, and logs sections that fell back to their defaults. Both
 * readers throw on a value they cannot take and assign `out` only after it has passed, so a failed
 * read leaves it unchanged.
 */
#include "models/record_codecs.h"

#include "models/models_log.h"

namespace record {

void Codec<ResultType>::read(JsonValue v, ResultType &out)
{
    if (!v.isNumber())
        typeError("int", v);
    // Compared as a double, so 0.0 and -1.0 pass as well as 0 and -1, while 1 or 0.5 reaches the
    // throw.
    const double number = v.number();
    if (number == 0) {
        out = ResultType::success;
        return;
    }
    if (number == -1) {
        out = ResultType::error;
        return;
    }
    throw EnumArgumentError("`" + v.dump() + "` is not one of the supported values: " +
                            enum_detail::join(EnumStored<ResultType>::texts));
}

void Codec<QDateTime>::read(JsonValue v, QDateTime &out)
{
    QString text;
    Codec<QString>::read(v, text);
    const auto time = parseIsoDateTime(text);
    if (!time)
        throw JsonTypeError("Invalid date format " + text.toStdString());
    out = *time;
}

} // namespace record

void warnSectionFallback(const char *tag, std::string_view section, const std::exception &error)
{
    // The view need not end in a null character, so its size is passed along.
    qCWarning(lcModels).noquote() << QString::fromLatin1(tag) << "section"
                                  << QStringLiteral("\"%1\"").arg(
                                         QLatin1String(section.data(), qsizetype(section.size())))
                                  << "is unreadable, using its defaults:"
                                  << QString::fromUtf8(error.what());
}
