/*
 * Turns theme settings and platform values into the colours and text sizes that the interface
 * shows. Setters store a changed input, emit its signal and call update(), which derives the
 * target scheme and text factor and publishes what differs. ThemeColors holds the colours on
 * screen, which may still be moving, while m_targetScheme holds where they are going. Schemes come
 * through a small cache keyed by seed, variant and brightness.
 */
#include "widgets/style/theme.h"

#include "theme/color_ops.h"
#include "theme/text_scale.h"
#include "widgets/style/app_fonts.h"
#include "widgets/widgets_log.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariantAnimation>

#include <cmath>

namespace {
// The accent colour when the platform gives none.
constexpr theme::Argb kFallbackAccent = 0xFF00796B;
constexpr std::size_t kSchemeCacheSize = 8;

theme::Argb argbOf(const QColor &color)
{
    return theme::Argb(color.rgba());
}

// Every role of `from` moved towards `to` by `t` (0..1), channel by channel.
theme::ColorScheme blend(const theme::ColorScheme &from, const theme::ColorScheme &to, double t)
{
    // Starts as a copy of the target, so whatever the scheme holds besides its colours comes from
    // there at once.
    theme::ColorScheme out = to;
    for (std::size_t i = 0; i < out.colors.size(); ++i) {
        theme::Argb mixed = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const double a = (from.colors[i] >> shift) & 0xff;
            const double b = (to.colors[i] >> shift) & 0xff;
            // With 32 moving to 96 at t = 0.25 this gives 48. t must stay within 0..1, or a result
            // outside a byte would spill into the neighbouring channels.
            mixed |= theme::Argb(std::lround(a + (b - a) * t)) << shift;
        }
        out.colors[i] = mixed;
    }
    return out;
}
} // namespace

Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_accentColor(QColor::fromRgba(kFallbackAccent))
    , m_colors(new ThemeColors(this))
    , m_textTheme(new TextTheme(this))
    , m_measure(new Measure(m_textTheme, this))
{
    AppFonts::registerShipped();
    // The first run sets the colours without a transition, as m_schemeShown is still false.
    update();
}

Theme::~Theme() = default;

Theme *Theme::instance()
{
    // Has no parent and is never deleted, so it outlives the engines that use it.
    static Theme *theme = new Theme(nullptr);
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    Theme *theme = instance();
    // Without this a QML engine would take ownership of the singleton and delete the shared
    // instance along with itself.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

// The setters of single settings edit a copy and come through here, so comparison and signalling
// happen in one place. The signal goes out before update(): a directly connected slot still sees
// the previous targetScheme().
void Theme::setSettings(const theme::ThemeSettings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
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
    // An invalid colour stands for "none configured", in both directions: primaryColor() returns
    // one when the setting is empty.
    settings.primaryColor =
        color.isValid() ? std::optional<theme::Argb>(argbOf(color)) : std::nullopt;
    setSettings(settings);
}

void Theme::resetPrimaryColor()
{
    setPrimaryColor(QColor());
}

// The scheme generator keeps enumerations of its own; they follow the stored ones (which
// QML sees) member for member.
static_assert(EnumInfo<DynamicSchemeVariant>::names == theme::kSchemeVariantNames);
static_assert(EnumInfo<ThemeMode>::names.size() == 3 &&
              int(theme::ThemeMode::system) == int(ThemeMode::system) &&
              int(theme::ThemeMode::light) == int(ThemeMode::light) &&
              int(theme::ThemeMode::dark) == int(ThemeMode::dark));

void Theme::setSchemeVariant(Variant variant)
{
    auto settings = m_settings;
    // The plain cast relies on both enumerations listing their members in the same order, as
    // asserted above.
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
    // An invalid colour selects the fallback, so m_accentColor is a valid seed at all times.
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
    // Taken from the target scheme, not the shown one: during a transition this colour is already
    // at its final value.
    return QColor::fromRgba(theme::ColorOps::blendDarken(
        m_targetScheme[theme::ColorRole::secondaryContainer], dark(), 0.2));
}

QColor Theme::darken3PrimaryContainer() const
{
    return QColor::fromRgba(theme::ColorOps::blendDarken(
        m_targetScheme[theme::ColorRole::primaryContainer], dark(), 0.3));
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
    colors->setScheme(
        schemeFor(dark, color.isValid() ? std::optional<theme::Argb>(argbOf(color)) : std::nullopt,
                  ignoreConfig));
    // Having no parent and this ownership, the object is deleted by the script engine's garbage
    // collector once no script refers to it.
    QJSEngine::setObjectOwnership(colors, QJSEngine::JavaScriptOwnership);
    return colors;
}

theme::ColorScheme Theme::schemeFor(bool dark, std::optional<theme::Argb> color,
                                    bool ignoreConfig) const
{
    theme::Argb seed = argbOf(m_accentColor);
    if (color)
        seed = *color;
    else if (!ignoreConfig && m_settings.primaryColor)
        seed = *m_settings.primaryColor;
    // Returned by value: the reference from cachedScheme() would dangle after the cache is next
    // emptied.
    return cachedScheme(seed, m_settings.schemeVariant, dark);
}

const theme::ColorScheme &Theme::cachedScheme(theme::Argb seed, theme::SchemeVariant variant,
                                              bool dark) const
{
    const auto key = std::make_tuple(seed, int(variant), dark);
    if (const auto it = m_schemeCache.find(key); it != m_schemeCache.end())
        return it->second;
    // At the limit the whole cache is dropped: a ninth key empties it and leaves one entry.
    if (m_schemeCache.size() >= kSchemeCacheSize)
        m_schemeCache.clear();
    return m_schemeCache.emplace(key, theme::ColorScheme::generate(seed, variant, dark))
        .first->second;
}

void Theme::update()
{
    const bool isDark = dark();
    // Pure black is applied after the cache lookup, so it needs no place in the key, and it takes
    // effect only when the theme is dark.
    const theme::ColorScheme scheme =
        schemeFor(isDark, std::nullopt, false).toPureBlack(isDark && m_settings.pureBlack);
    if (!m_schemeShown || scheme != m_targetScheme) {
        // Starts from the colours on screen, perhaps halfway through an earlier transition, so a
        // new change continues from there without a jump.
        const theme::ColorScheme from = m_colors->scheme();
        m_targetScheme = scheme;
        if (m_transition)
            m_transition->stop();
        if (m_schemeShown && m_transitionMs > 0) {
            if (!m_transition) {
                m_transition = new QVariantAnimation(this);
                m_transition->setStartValue(0.0);
                m_transition->setEndValue(1.0);
            }
            // The animation object is reused. Old connections must go first, or the lambda holding
            // the previous starting colours would keep writing to m_colors as well.
            m_transition->disconnect(this);
            m_transition->setDuration(m_transitionMs);
            connect(m_transition, &QVariantAnimation::valueChanged, this,
                    [this, from](const QVariant &value) {
                        // `from` is captured by value because m_colors, its source, is overwritten
                        // at each step.
                        m_colors->setScheme(blend(from, m_targetScheme, value.toDouble()));
                    });
            connect(m_transition, &QVariantAnimation::finished, this,
                    [this] { m_colors->setScheme(m_targetScheme); });
            m_transition->start();
        } else {
            m_colors->setScheme(scheme);
        }
        m_schemeShown = true;
        // Sent once, when the target changes, and not at each step of a transition; m_colors
        // receives the intermediate schemes.
        emit schemeChanged();
    }
    const qreal factor = textScaleFactor();
    // Independent of the colours: a change of text scale alone leaves the scheme and a running
    // transition untouched. The text theme is updated before the signal, so slots find both in
    // agreement.
    if (!qFuzzyCompare(factor, m_textTheme->scale())) {
        m_textTheme->setScale(factor);
        emit textScaleChanged();
    }
}
