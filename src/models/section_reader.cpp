#include "models/section_reader.h"

#include "models/models_logging.h"

void warnSectionFallback(const char *tag, const char *section, const std::exception &error)
{
    qCWarning(lcModels).noquote() << QString::fromLatin1(tag) << "section"
                                  << QStringLiteral("\"%1\"").arg(QLatin1String(section))
                                  << "is unreadable, using its defaults:"
                                  << QString::fromUtf8(error.what());
}
