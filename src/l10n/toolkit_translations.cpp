/*
 * Keeps at most one Qt translator installed, matching the catalogue in use. apply() turns the
 * catalogue name into a file suffix, removes the previous translator, then loads and installs the
 * next.
 */
#include "l10n/toolkit_translations.h"

#include "l10n/l10n_log.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <memory>

QString ToolkitTranslations::qtLocaleSuffix(const QString &catalogueName)
{
    if (catalogueName == u"zh_CN")
        return QStringLiteral("zh_CN");
    if (catalogueName == u"zh_TC")
        return QStringLiteral("zh_TW");
    return {};
}

QString ToolkitTranslations::translationsPath()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool ToolkitTranslations::apply(const QString &catalogueName)
{
    auto *application = QCoreApplication::instance();
    if (!application)
        return false;
    const auto suffix = qtLocaleSuffix(catalogueName);
    // Only an installed translator makes this shortcut valid; English has none and returns further
    // down.
    if (m_translator && suffix == m_suffix)
        return true;
    // The QPointer is null if the application, as parent, has already deleted the translator.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    m_suffix = suffix;
    if (suffix.isEmpty())
        return true;
    // The "qt_" file is a meta catalogue that pulls in qtbase, qtdeclarative and the rest.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qt_") + suffix, translationsPath())) {
        qCWarning(lcL10n) << "no Qt translation for" << suffix << "in" << translationsPath();
        m_suffix.clear();
        return false;
    }
    // Until here the unique_ptr frees the translator when loading fails; from here the application
    // owns it.
    translator->setParent(application);
    m_translator = translator.release();
    QCoreApplication::installTranslator(m_translator);
    return true;
}
