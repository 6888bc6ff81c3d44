/*
 * Shows the theme settings held by the source's cell as properties and turns the page's actions
 * into new values for that cell. Reads go through props(), which falls back to default settings
 * while no source is set. Setters go through write(), which does not emit `changed` itself: the
 * cell's valueChanged does, over the connection made in setSource(). The delete mark is the
 * exception, being kept here as an index into the colour list and announced by its own signal.
 */
#include "views/theme_settings/theme_settings_model.h"

#include "common/async/detached_task.h"
#include "l10n/app_localizations.h"
#include "views/theme_settings/theme_source.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSwatchSpacing = 16;
// The largest side a swatch may get; swatchColumns() adds columns to stay within it.
constexpr double kSwatchTarget = 96;
constexpr double kMinScale = 0.8;
constexpr double kMaxScale = 1.4;

// A static object, because props() hands out a reference that has to stay valid after the call.
const ThemeProps &defaultProps()
{
    static const ThemeProps props;
    return props;
}
} // namespace

ThemeSettingsModel::ThemeSettingsModel(QObject *parent)
    : QObject(parent)
{
    // The variants' names are texts of the current language.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &ThemeSettingsModel::changed);
}

void ThemeSettingsModel::setSource(ThemeSource *source)
{
    if (m_source == source)
        return;
    // The old connection has to go first, or the previous source's theme would go on raising
    // `changed` here.
    disconnect(m_watch);
    m_source = source;
    if (source)
        m_watch =
            connect(&source->theme(), &StateCell::valueChanged, this, &ThemeSettingsModel::changed);
    // Both signals are needed: `source` and `harmonyFontShown` notify through the first, the theme
    // fields through the second.
    emit sourceChanged();
    emit changed();
}

const ThemeProps &ThemeSettingsModel::props() const
{
    return m_source ? m_source->theme().value() : defaultProps();
}

// Applies the change to a copy and stores it in one step, so that the cell gets a complete new
// value and never a half-changed one. Without a source nothing happens.
template <typename F> void ThemeSettingsModel::write(F &&change)
{
    if (!m_source)
        return;
    ThemeProps next = props();
    change(next);
    m_source->theme().setValue(next);
}

QVariantList ThemeSettingsModel::colors() const
{
    QVariantList list;
    for (std::int64_t color : props().primaryColors)
        list << QColor::fromRgba(QRgb(std::uint32_t(color)));
    // The stored 64-bit number is narrowed to its low 32 bits, which QColor reads as AARRGGBB.
    return list;
}

int ThemeSettingsModel::selectedIndex() const
{
    const ThemeProps &theme = props();
    if (!theme.primaryColor)
        return -1;
    const auto found = std::ranges::find(theme.primaryColors, *theme.primaryColor);
    // A seed colour can be set without being in the list; it then gives -2, so that no swatch and
    // not the system entry either appears selected.
    return found == theme.primaryColors.end() ? -2 : int(found - theme.primaryColors.begin());
}

bool ThemeSettingsModel::defaultColors() const
{
    return props().primaryColor == kDefaultPrimaryColor &&
           props().primaryColors == defaultPrimaryColors();
}

QString ThemeSettingsModel::variantName() const
{
    // Uses the variant's number as a position in variantNames(), so the enumerators must count
    // from 0 in the order enumValues() lists them. QList::value() gives an empty text for a
    // position outside the list.
    return variantNames().value(static_cast<int>(schemeVariant()));
}

QStringList ThemeSettingsModel::variantNames()
{
    QStringList names;
    const AppLocalizations &texts = AppLocalizations::instance();
    // The text key is the enumerator's name with "Scheme" appended, so a new or renamed variant
    // needs a matching text.
    for (DynamicSchemeVariant variant : enumValues<DynamicSchemeVariant>())
        names << texts.messageForKey(QString::fromLatin1(enumName(variant)) +
                                     QStringLiteral("Scheme"));
    return names;
}

bool ThemeSettingsModel::harmonyFontShown() const
{
    const QString app = m_source ? m_source->languageCode() : QString();
    return harmonyFontShownFor(app, QLocale::system().name());
}

bool ThemeSettingsModel::harmonyFontShownFor(const QString &appLanguage,
                                             const QString &systemLanguage)
{
    const QString language = appLanguage.isEmpty() ? systemLanguage : appLanguage;
    // Only the prefix is compared, so that region forms such as zh_CN and en_US count too.
    return language.startsWith(QLatin1String("zh")) || language.startsWith(QLatin1String("en"));
}

int ThemeSettingsModel::swatchColumns(double width)
{
    // Rounding up keeps the side at 96 or less: a width of 400 gives 400 / 96 = 4.17, so 5
    // columns. Narrow grids still get 3.
    return std::max(3, int(std::ceil(width / kSwatchTarget)));
}

double ThemeSettingsModel::swatchSide(double width)
{
    const int columns = swatchColumns(width);
    // Takes the gaps between the columns off before dividing: 400 wide with 5 columns leaves 400 -
    // 64 = 336, so 67.2 each.
    return (width - kSwatchSpacing * (columns - 1)) / columns;
}

QString ThemeSettingsModel::scaleLabel(double scale)
{
    return QString::number(std::lround(scale * 100)) + QLatin1Char('%');
}

void ThemeSettingsModel::setThemeMode(int mode)
{
    // The number comes from QML and is cast to the enum, so anything outside its values is dropped
    // here.
    if (mode < 0 || mode >= int(enumCount<ThemeMode>()))
        return;
    write([mode](ThemeProps &theme) { theme.themeMode = ThemeMode(mode); });
}

void ThemeSettingsModel::select(int index)
{
    // Comes before the range check, so that even an index that selects nothing ends delete mode.
    unmark();
    const auto &list = props().primaryColors;
    if (index >= int(list.size()) || index < -1)
        return;
    // The colour is copied out of the list, so the change does not depend on a reference into the
    // value being replaced. For -1 the seed is cleared, which is the system entry.
    const std::optional<std::int64_t> color =
        index < 0 ? std::nullopt : std::optional(list[std::size_t(index)]);
    write([color](ThemeProps &theme) { theme.primaryColor = color; });
}

void ThemeSettingsModel::mark(int index)
{
    // Any index outside the list becomes -1, so marking a swatch that does not exist ends delete
    // mode.
    const int marked = index >= 0 && index < int(props().primaryColors.size()) ? index : -1;
    if (marked == m_marked)
        return;
    m_marked = marked;
    emit markedIndexChanged();
}

void ThemeSettingsModel::unmark()
{
    mark(-1);
}

bool ThemeSettingsModel::add(const QColor &color)
{
    // Colours are stored opaque whatever the picker's alpha was.
    const std::int64_t argb = std::int64_t(color.rgba() | 0xFF000000u);
    // Compared after the alpha is forced to FF, so a half-transparent 80112233 counts as a
    // duplicate of a stored FF112233.
    if (std::ranges::find(props().primaryColors, argb) != props().primaryColors.end()) {
        if (m_source) {
            const AppLocalizations &texts = AppLocalizations::instance();
            m_source->notify(texts.existsTip(texts.colorSchemes()));
        }
        return false;
    }
    write([argb](ThemeProps &theme) { theme.primaryColors.push_back(argb); });
    return true;
}

void ThemeSettingsModel::deleteMarked()
{
    // Checked again because the list may have become shorter since the swatch was marked.
    if (m_marked < 0 || m_marked >= int(props().primaryColors.size()))
        return;
    // Taken by value before the write, since the erase removes the element the index points to.
    // The find inside the change cannot miss, as it searches a copy of the same list.
    const std::int64_t marked = props().primaryColors[std::size_t(m_marked)];
    write([marked](ThemeProps &theme) {
        theme.primaryColors.erase(std::ranges::find(theme.primaryColors, marked));
        if (theme.primaryColor == marked) {
            // Looked up after the erase, so deleting the default colour itself does not select it
            // again.
            const bool keepsDefault =
                std::ranges::find(theme.primaryColors, kDefaultPrimaryColor) !=
                theme.primaryColors.end();
            theme.primaryColor = keepsDefault ? std::optional(kDefaultPrimaryColor) : std::nullopt;
        }
    });
    unmark();
}

void ThemeSettingsModel::resetColors()
{
    write([](ThemeProps &theme) {
        theme.primaryColor = kDefaultPrimaryColor;
        theme.primaryColors = defaultPrimaryColors();
        theme.schemeVariant = DynamicSchemeVariant::content;
    });
}

void ThemeSettingsModel::setSchemeVariant(int variant)
{
    if (variant < 0 || variant >= int(enumCount<DynamicSchemeVariant>()))
        return;
    write([variant](ThemeProps &theme) { theme.schemeVariant = DynamicSchemeVariant(variant); });
}

void ThemeSettingsModel::setPureBlack(bool on)
{
    write([on](ThemeProps &theme) { theme.pureBlack = on; });
}

void ThemeSettingsModel::setTextScaleEnabled(bool on)
{
    write([on](ThemeProps &theme) { theme.textScale.enable = on; });
}

void ThemeSettingsModel::setTextScale(double scale)
{
    // A value outside the range is moved to its nearer end: 2.0 is stored as 1.4.
    const double clamped = std::clamp(scale, kMinScale, kMaxScale);
    write([clamped](ThemeProps &theme) { theme.textScale.scale = clamped; });
}

void ThemeSettingsModel::setUseHarmonyFont(bool on)
{
    write([on](ThemeProps &theme) { theme.useHarmonyFont = on; });
}

void ThemeSettingsModel::setUseLightIcon(bool on)
{
    if (!m_source)
        return;
    startDetached(
        [](QPointer<ThemeSettingsModel> self, QPointer<ThemeSource> source,
           bool value) -> QCoro::Task<> {
            co_await source->setLauncherIcon(value);
            if (self)
                self->write([value](ThemeProps &theme) { theme.useLightIcon = value; });
        }(QPointer<ThemeSettingsModel>(this), m_source, on),
        QStringLiteral("[Theme]"));
}

QString ThemeSettingsModel::hex(const QColor &color)
{
    return color.name(QColor::HexRgb).toUpper();
}
