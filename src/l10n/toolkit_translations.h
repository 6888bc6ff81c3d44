#pragma once

#include <QPointer>
#include <QString>
#include <QTranslator>

// Qt's own texts (standard dialog buttons, context menus of text fields, the file dialog)
// in the language of the catalogue in use, from the translations that Qt ships.
class ToolkitTranslations {
public:
    // The suffix of Qt's translation files for a catalogue name: "zh_CN" for Simplified,
    // "zh_TW" for Traditional Chinese; empty for English, whose texts Qt carries itself.
    static QString qtLocaleSuffix(const QString &catalogueName);

    // Replaces the translators installed by an earlier call with those of the catalogue.
    // Does nothing without an application object. Returns false when Qt ships no
    // translation for the language or it cannot be read.
    bool apply(const QString &catalogueName);

    // The directory the translation files are read from.
    static QString translationsPath();

private:
    QPointer<QTranslator> m_translator;
    QString m_suffix;
};
