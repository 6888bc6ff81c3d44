/*
 * Combines user settings with values reported by the platform into the current colour scheme and
 * text scale. A setter that finds a new value stores it, emits settingsChanged or platformChanged,
 * and runs update(), which passes only real differences on to the shared colour and text objects.
 * The setters for single settings edit a copy and hand it to setSettings, so the equality check
 * and the signal sit in one place. Schemes come from a small cache, which generateScheme also uses
 * to make separate colour objects for QML.
 */
#include "widgets/theme.h"

#include "widgets/theme/color_ops.h"
#include "widgets/theme/text_scale.h"
#include "widgets/widgets_log.h"

#include <QFontDatabase>
#include <QJSEngine>
#include <QQmlEngine>

namespace {
// The accent colour when the platform gives none.
constexpr theme::Argb kFallbackAccent = 0xFF00796B;
constexpr std::size_t kSchemeCacheSize = 8;

theme::Argb argbOf(const QColor &color)
{
    return theme::Argb(color.rgba());
}
} // namespace

Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_accentColor(QColor::fromRgba(kFallbackAccent))
    , m_colors(new ThemeColors(this))
    , m_textTheme(new TextTheme(this))
    , m_measure(new Measure(m_textTheme, this))
{
    // Static, so the font is registered once per process; a failed load gives -1 and is only
    // logged.
    static const int iconFont = QFontDatabase::addApplicationFont(
        QStringLiteral(":/qt/qml/Tavrix/Widgets/fonts/MaterialIcons-Regular.ttf"));
    if (iconFont < 0)
        qCWarning(lcWidgets) << "the icon font could not be loaded";
    update();
}

Theme::~Theme() = default;

Theme *Theme::instance()
{
    static Theme *theme = new Theme();
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    Theme *theme = instance();
    // This is the same instance that C++ code gets from instance(), so a QML engine must not
    // delete it.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void Theme::setSettings(const theme::ThemeSettings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    // Direct listeners run before update(): dark() already follows the new settings, but the
    // colours in m_colors are still the old ones.
    emit settingsChanged();
    update();
}

QColor Theme::primaryColor() const
{
    return m_settings.primaryColor ? QColor::fromRgba(*m_settings.primaryColor) : QColor();
}

void Theme::setPrimaryColor(const QColor &color)
{
    auto settings = m_settings;
    // An invalid colour clears the choice, which sends schemeFor back to the accent colour.
    settings.primaryColor =
        color.isValid() ? std::optional<theme::Argb>(argbOf(color)) : std::nullopt;
    setSettings(settings);
}

void Theme::resetPrimaryColor()
{
    setPrimaryColor(QColor());
}

void Theme::setSchemeVariant(Variant variant)
{
    auto settings = m_settings;
    settings.schemeVariant = theme::SchemeVariant(variant);
    setSettings(settings);
}

void Theme::setThemeMode(Mode mode)
{
    auto settings = m_settings;
    settings.themeMode = theme::ThemeMode(mode);
    setSettings(settings);
}

void Theme::setPureBlack(bool enabled)
{
    auto settings = m_settings;
    settings.pureBlack = enabled;
    setSettings(settings);
}

void Theme::setTextScaleEnabled(bool enabled)
{
    auto settings = m_settings;
    settings.textScaleEnabled = enabled;
    setSettings(settings);
}

void Theme::setTextScale(qreal scale)
{
    auto settings = m_settings;
    settings.textScale = scale;
    setSettings(settings);
}

void Theme::setSystemDark(bool dark)
{
    if (dark == m_systemDark)
        return;
    m_systemDark = dark;
    emit platformChanged();
    update();
}

void Theme::setAccentColor(const QColor &color)
{
    const QColor accent = color.isValid() ? color : QColor::fromRgba(kFallbackAccent);
    if (accent == m_accentColor)
        return;
    m_accentColor = accent;
    emit platformChanged();
    update();
}

void Theme::setSystemTextScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_systemTextScale))
        return;
    m_systemTextScale = scale;
    emit platformChanged();
    update();
}

bool Theme::dark() const
{
    switch (m_settings.themeMode) {
    case theme::ThemeMode::system:
        return m_systemDark;
    case theme::ThemeMode::dark:
        return true;
    case theme::ThemeMode::light:
        break;
    }
    return false;
}

QColor Theme::darken2SecondaryContainer() const
{
    return QColor::fromRgba(theme::ColorOps::blendDarken(
        m_colors->scheme()[theme::ColorRole::secondaryContainer], dark(), 0.2));
}

QColor Theme::darken3PrimaryContainer() const
{
    return QColor::fromRgba(theme::ColorOps::blendDarken(
        m_colors->scheme()[theme::ColorRole::primaryContainer], dark(), 0.3));
}

qreal Theme::textScaleFactor() const
{
    return theme::TextScale::effectiveFactor(m_settings.textScaleEnabled, m_settings.textScale,
                                             m_systemTextScale);
}

qreal Theme::sizeScale() const
{
    return theme::TextScale::sizeScale(textScaleFactor());
}

qreal Theme::ap(qreal size) const
{
    return theme::TextScale::ap(size, textScaleFactor());
}

qreal Theme::baseInfoInset() const
{
    // Fixed at its first use: a later change of the text scale leaves it as it was.
    if (!m_baseInfoInset)
        m_baseInfoInset = ap(16);
    return *m_baseInfoInset;
}

QString Theme::iconFontFamily()
{
    return QStringLiteral("Material Icons");
}

QString Theme::emojiFontFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

QStringList Theme::variantNames()
{
    QStringList names;
    for (auto name : theme::kSchemeVariantNames)
        names << QString::fromLatin1(name.data(), qsizetype(name.size()));
    return names;
}

ThemeColors *Theme::generateScheme(bool dark, const QColor &color, bool ignoreConfig)
{
    auto *colors = new ThemeColors();
    // A snapshot: later changes of the settings do not reach it, and pure black is not applied as
    // it is in update().
    colors->setScheme(schemeFor(
        dark, color.isValid() ? std::optional<theme::Argb>(argbOf(color)) : std::nullopt,
        ignoreConfig));
    // The object has no parent, so the JavaScript garbage collector has to own it for it to be
    // freed.
    QJSEngine::setObjectOwnership(colors, QJSEngine::JavaScriptOwnership);
    return colors;
}

theme::ColorScheme Theme::schemeFor(bool dark, std::optional<theme::Argb> color,
                                    bool ignoreConfig) const
{
    // An explicit colour wins over the configured primary colour, which wins over the accent.
    // ignoreConfig skips only the configured colour; the configured variant still applies.
    theme::Argb seed = argbOf(m_accentColor);
    if (color)
        seed = *color;
    else if (!ignoreConfig && m_settings.primaryColor)
        seed = *m_settings.primaryColor;
    return cachedScheme(seed, m_settings.schemeVariant, dark);
}

// The reference points into the cache, and a later miss may clear it, so it must not be kept;
// schemeFor returns a copy.
const theme::ColorScheme &Theme::cachedScheme(theme::Argb seed, theme::SchemeVariant variant,
                                              bool dark) const
{
    const auto key = std::make_tuple(seed, int(variant), dark);
    if (const auto it = m_schemeCache.find(key); it != m_schemeCache.end())
        return it->second;
    // Clearing comes before the insert, so the reference returned below stays good. A ninth
    // distinct key drops all eight entries.
    if (m_schemeCache.size() >= kSchemeCacheSize)
        m_schemeCache.clear();
    return m_schemeCache.emplace(key, theme::ColorScheme::generate(seed, variant, dark))
        .first->second;
}

void Theme::update()
{
    const bool isDark = dark();
    // Pure black is applied after the lookup, so it needs no part in the cache key.
    const theme::ColorScheme scheme =
        schemeFor(isDark, std::nullopt, false).toPureBlack(isDark && m_settings.pureBlack);
    // A new accent changes nothing here while a primary colour is configured, so no signal
    // follows. The scheme is stored first so that schemeChanged handlers read the new colours.
    if (scheme != m_colors->scheme()) {
        m_colors->setScheme(scheme);
        emit schemeChanged();
    }
    const qreal factor = textScaleFactor();
    // Compared with the factor last applied, so an input change that leaves the effective factor
    // alone stays silent.
    if (!qFuzzyCompare(factor, m_textTheme->scale())) {
        m_textTheme->setScale(factor);
        emit textScaleChanged();
    }
}
