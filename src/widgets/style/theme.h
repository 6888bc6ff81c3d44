#pragma once

#include "theme/theme_settings.h"
#include "widgets/enums/qml_enums.h"
#include "widgets/style/measure.h"
#include "widgets/style/text_theme.h"
#include "widgets/style/theme_colors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <tuple>

class QQmlEngine;
class QVariantAnimation;
class QJSEngine;

// The application's theme: the colour scheme generated from the theme settings for the
// current brightness (pure black applied on dark), the type scale at the current text scale,
// and the derived colours and sizes the components use. One instance per process; QML reaches
// it as the `Theme` singleton.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Settings (fed from the stored theme settings).
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor RESET resetPrimaryColor
                   NOTIFY settingsChanged)
    Q_PROPERTY(QmlDynamicSchemeVariant::DynamicSchemeVariant schemeVariant READ schemeVariant WRITE
                   setSchemeVariant NOTIFY settingsChanged)
    Q_PROPERTY(
        QmlThemeMode::ThemeMode themeMode READ themeMode WRITE setThemeMode NOTIFY settingsChanged)
    Q_PROPERTY(bool pureBlack READ pureBlack WRITE setPureBlack NOTIFY settingsChanged)
    Q_PROPERTY(bool textScaleEnabled READ textScaleEnabled WRITE setTextScaleEnabled NOTIFY
                   settingsChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY settingsChanged)
    // What the platform gives.
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY platformChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY platformChanged)
    Q_PROPERTY(
        qreal systemTextScale READ systemTextScale WRITE setSystemTextScale NOTIFY platformChanged)
    // Results.
    Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
    Q_PROPERTY(ThemeColors *colors READ colors CONSTANT)
    Q_PROPERTY(QColor darken2SecondaryContainer READ darken2SecondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor darken3PrimaryContainer READ darken3PrimaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(TextTheme *textTheme READ textTheme CONSTANT)
    Q_PROPERTY(Measure *measure READ measure CONSTANT)
    Q_PROPERTY(qreal textScaleFactor READ textScaleFactor NOTIFY textScaleChanged)
    Q_PROPERTY(qreal sizeScale READ sizeScale NOTIFY textScaleChanged)
    Q_PROPERTY(qreal baseInfoInset READ baseInfoInset CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QString emojiFontFamily READ emojiFontFamily CONSTANT)
    // The stored names of the variants, in the order of `Variant`.
    Q_PROPERTY(QStringList variantNames READ variantNames CONSTANT)

public:
    // The stored settings' enumerations as QML sees them (`DynamicSchemeVariant.Content`,
    // `ThemeMode.Dark`).
    using Variant = QmlDynamicSchemeVariant::DynamicSchemeVariant;
    using Mode = QmlThemeMode::ThemeMode;

    // Not default-constructible, so that QML takes the process instance from create().
    explicit Theme(QObject *parent);
    ~Theme() override;

    static Theme *instance();
    static Theme *create(QQmlEngine *, QJSEngine *);

    const theme::ThemeSettings &settings() const { return m_settings; }
    void setSettings(const theme::ThemeSettings &settings);

    QColor primaryColor() const;
    void setPrimaryColor(const QColor &color);
    void resetPrimaryColor();
    Variant schemeVariant() const { return Variant(m_settings.schemeVariant); }
    void setSchemeVariant(Variant variant);
    Mode themeMode() const { return Mode(m_settings.themeMode); }
    void setThemeMode(Mode mode);
    bool pureBlack() const { return m_settings.pureBlack; }
    void setPureBlack(bool enabled);
    bool textScaleEnabled() const { return m_settings.textScaleEnabled; }
    void setTextScaleEnabled(bool enabled);
    qreal textScale() const { return m_settings.textScale; }
    void setTextScale(qreal scale);

    bool systemDark() const { return m_systemDark; }
    void setSystemDark(bool dark);
    QColor accentColor() const { return m_accentColor; }
    void setAccentColor(const QColor &color);
    qreal systemTextScale() const { return m_systemTextScale; }
    void setSystemTextScale(qreal scale);

    bool dark() const;
    ThemeColors *colors() const { return m_colors; }
    QColor darken2SecondaryContainer() const;
    QColor darken3PrimaryContainer() const;
    TextTheme *textTheme() const { return m_textTheme; }
    Measure *measure() const { return m_measure; }
    qreal textScaleFactor() const;
    qreal sizeScale() const;
    qreal baseInfoInset() const;
    static QString iconFontFamily();
    static QString emojiFontFamily();
    static QStringList variantNames();

    // How long a change of the colours takes: the shown scheme moves to the new one over this
    // time (0, the default: at once).
    void setTransitionDuration(int milliseconds) { m_transitionMs = milliseconds; }
    int transitionDuration() const { return m_transitionMs; }
    // The scheme being moved to (the shown one unless a transition runs).
    const theme::ColorScheme &targetScheme() const { return m_targetScheme; }

    // A size scaled with the text scale (sizes grow by half as much as the text).
    Q_INVOKABLE qreal ap(qreal size) const;

    // The scheme for a brightness seeded by `color`; without a colour, by the configured
    // primary colour unless `ignoreConfig`, else by the platform's accent colour. Uses the
    // configured variant; pure black is not applied. The caller owns the result.
    Q_INVOKABLE ThemeColors *generateScheme(bool dark, const QColor &color = QColor(),
                                            bool ignoreConfig = false);
    theme::ColorScheme schemeFor(bool dark, std::optional<theme::Argb> color,
                                 bool ignoreConfig) const;

signals:
    void settingsChanged();
    void platformChanged();
    void schemeChanged();
    void textScaleChanged();

private:
    void update();
    const theme::ColorScheme &cachedScheme(theme::Argb seed, theme::SchemeVariant variant,
                                           bool dark) const;

    theme::ThemeSettings m_settings;
    bool m_systemDark = false;
    QColor m_accentColor;
    qreal m_systemTextScale = 1.0;
    ThemeColors *m_colors = nullptr;
    theme::ColorScheme m_targetScheme;
    bool m_schemeShown = false;
    int m_transitionMs = 0;
    QVariantAnimation *m_transition = nullptr;
    TextTheme *m_textTheme = nullptr;
    Measure *m_measure = nullptr;
    mutable std::optional<qreal> m_baseInfoInset;
    mutable std::map<std::tuple<theme::Argb, int, bool>, theme::ColorScheme> m_schemeCache;
};
