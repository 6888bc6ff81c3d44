/*
 * Gives QML small helpers for colours, fonts, usage records and text lines. The colour functions
 * turn a QColor into a packed ARGB value, let ColorOps compute, and convert back; the usage
 * functions read loosely typed records through present() and field() before handing numbers to
 * WidgetMath. Nearly everything is static and stateless; the exception is lineShift(), which
 * remembers the layout of the last text it was asked about.
 */
#include "widgets/style/style.h"

#include "theme/color_ops.h"
#include "widgets/style/widget_math.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QStyleHints>
#include <QTextLayout>
#include <QVariantMap>

namespace {
theme::Argb argbOf(const QColor &color)
{
    // rgba() keeps the alpha byte, as fromRgba() does on the way back; rgb() would make the colour
    // opaque.
    return theme::Argb(color.rgba());
}

double field(const QVariant &record, const char *name)
{
    if (record.canConvert<QJSValue>()) {
        const QJSValue value = record.value<QJSValue>().property(QLatin1String(name));
        return value.isNumber() ? value.toNumber() : 0.0;
    }
    if (record.canConvert<QVariantMap>())
        return record.toMap().value(QLatin1String(name)).toDouble();
    if (auto *object = record.value<QObject *>())
        return object->property(name).toDouble();
    return 0.0;
}

bool present(const QVariant &record)
{
    if (!record.isValid() || record.isNull())
        return false;
    // A script null or undefined can arrive wrapped in a valid QVariant, so the wrapped value
    // needs its own test.
    if (record.canConvert<QJSValue>()) {
        const QJSValue value = record.value<QJSValue>();
        return !value.isNull() && !value.isUndefined();
    }
    return true;
}
} // namespace

Style::Style(QObject *parent)
    : QObject(parent)
{
    // pressAndHoldInterval() reads the platform value afresh each time; forwarding this signal is
    // what makes QML bindings read it again.
    connect(QGuiApplication::styleHints(), &QStyleHints::mousePressAndHoldIntervalChanged, this,
            &Style::pressAndHoldIntervalChanged);
}

Style *Style::create(QQmlEngine *, QJSEngine *)
{
    return new Style();
}

qreal Style::lineShift(const QString &text, const QFont &font, qreal width, int number) const
{
    LineShifts &cached = m_lineShifts;
    // One entry is kept, so a run of calls for the lines of one text costs a single layout, while
    // calls alternating between two texts lay out each time. All three inputs affect wrapping or
    // metrics and must be compared.
    if (cached.text != text || cached.font != font || cached.width != width) {
        cached = {text, font, width, {}};
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true); // as a Text rendered by Qt lays out
        layout.setTextOption(option);
        const QFontMetricsF metrics(font);
        layout.beginLayout();
        // For example, a font with ascent 15 and height 20 and a line with ascent 20 and height 26
        // give 15 - 20 + 26 - 20 = 1: the baseline would sit at 14 and has to move down to 15.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The glyphs' baseline moves from the line's bottom less the line's own descent
            // (its height is rounded up) to one ascent of the font below its top.
            cached.shifts << metrics.ascent() - metrics.height() + line.height() - line.ascent();
        }
        layout.endLayout();
    }
    // A line number outside the layout gets no shift.
    return number >= 0 && number < cached.shifts.size() ? cached.shifts[number] : 0.0;
}

QColor Style::opacity(const QColor &color, int percent)
{
    using Opacity = theme::ColorOps::Opacity;
    // Preset to 80 percent, which is why that case below merely breaks. An unnamed percentage is
    // logged and returns the colour with its alpha untouched.
    Opacity level = Opacity::o80;
    switch (percent) {
    case 0:
        level = Opacity::o0;
        break;
    case 10:
        level = Opacity::o10;
        break;
    case 15:
        level = Opacity::o15;
        break;
    case 30:
        level = Opacity::o30;
        break;
    case 38:
        level = Opacity::o38;
        break;
    case 60:
        level = Opacity::o60;
        break;
    case 80:
        break;
    default:
        qWarning("Style.opacity: %d is not one of the named opacities", percent);
        return color;
    }
    return QColor::fromRgba(theme::ColorOps::withOpacity(argbOf(color), level));
}

QColor Style::darken(const QColor &color)
{
    return QColor::fromRgba(theme::ColorOps::darken(argbOf(color)));
}

QColor Style::blendDarken(const QColor &color, bool darkTheme, qreal t)
{
    return QColor::fromRgba(theme::ColorOps::blendDarken(argbOf(color), darkTheme, t));
}

QString Style::hex(const QColor &color)
{
    return QString::fromStdString(theme::ColorOps::hex(argbOf(color)));
}

QString Style::joined(const QStringList &parts)
{
    QStringList shown;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            shown << part;
    }
    return shown.join(QLatin1Char(' '));
}

QFont Style::toBold(const QFont &font)
{
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    return bold;
}

QFont Style::adjustSize(const QFont &font, int delta)
{
    QFont adjusted = font;
    // pixelSize() is -1 for a font sized in points, so delta counts in whichever unit the font
    // uses: 14 pixels with -2 becomes 12 pixels.
    if (font.pixelSize() > 0)
        adjusted.setPixelSize(font.pixelSize() + delta);
    else
        adjusted.setPointSizeF(font.pointSizeF() + delta);
    return adjusted;
}

QVariantMap Style::snackBarMargins(qreal viewWidth)
{
    const auto m = WidgetMath::snackBarMargins(viewWidth);
    return {{QStringLiteral("left"), m.left},
            {QStringLiteral("top"), m.top},
            {QStringLiteral("right"), m.right},
            {QStringLiteral("bottom"), m.bottom}};
}

bool Style::usageVisible(const QVariant &info)
{
    // Presence is passed separately because field() gives 0 for a missing record as well as for
    // real zeros.
    return WidgetMath::usageVisible(present(info), field(info, "upload"), field(info, "download"),
                                    field(info, "total"));
}

qreal Style::usageProgress(const QVariant &info)
{
    return WidgetMath::usageProgress(field(info, "upload"), field(info, "download"),
                                     field(info, "total"));
}

bool Style::isTextItem(QObject *item)
{
    // Matching by class name through the meta-object also accepts subclasses, and a null item
    // gives false.
    return item && (item->inherits("QQuickText") || item->inherits("EmojiText"));
}

QString Style::textOf(QObject *item)
{
    return isTextItem(item) ? item->property("text").toString() : QString();
}

int Style::pressAndHoldInterval()
{
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}

QVector3D Style::lumaWeights()
{
    const auto &row = WidgetMath::kLumaMatrix[0];
    return {float(row[0]), float(row[1]), float(row[2])};
}

qreal Style::lumaOffset()
{
    // The matrix keeps its offset on a 0..255 scale: an offset of 51 would come out as 0.2.
    return WidgetMath::kLumaMatrix[0][4] / 255.0;
}
