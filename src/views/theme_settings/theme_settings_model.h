#pragma once

#include "models/theme_props.h"
#include "views/theme_settings/theme_source.h"
#include "widgets/enums/qml_enums.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The theme page: every field of the theme settings as a property, each change written at
// once (the theme follows it), and the colour card's delete mode.
class ThemeSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThemeSource *source READ source WRITE setSource NOTIFY sourceChanged)
    // ThemeMode: 0 system, 1 light, 2 dark.
    Q_PROPERTY(QmlThemeMode::ThemeMode themeMode READ themeMode NOTIFY changed)
    // The swatches after the system entry, and the index of the selected one (-1: the system
    // entry, -2: none of them).
    Q_PROPERTY(QVariantList colors READ colors NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(bool defaultColors READ defaultColors NOTIFY changed)
    Q_PROPERTY(QmlDynamicSchemeVariant::DynamicSchemeVariant schemeVariant READ schemeVariant NOTIFY
                   changed)
    Q_PROPERTY(QString variantName READ variantName NOTIFY changed)
    Q_PROPERTY(QStringList variantNames READ variantNames NOTIFY changed)
    Q_PROPERTY(bool pureBlack READ pureBlack NOTIFY changed)
    Q_PROPERTY(bool textScaleEnabled READ textScaleEnabled NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY changed)
    Q_PROPERTY(bool useLightIcon READ useLightIcon NOTIFY changed)
    Q_PROPERTY(bool useHarmonyFont READ useHarmonyFont NOTIFY changed)
    Q_PROPERTY(bool harmonyFontShown READ harmonyFontShown NOTIFY sourceChanged)
    // The swatch marked for deletion (-1: none, the card is in normal mode).
    Q_PROPERTY(int markedIndex READ markedIndex NOTIFY markedIndexChanged)

public:
    explicit ThemeSettingsModel(QObject *parent = nullptr);

    ThemeSource *source() const { return m_source; }
    void setSource(ThemeSource *source);

    QmlThemeMode::ThemeMode themeMode() const
    {
        return static_cast<QmlThemeMode::ThemeMode>(props().themeMode);
    }
    QVariantList colors() const;
    int selectedIndex() const;
    bool defaultColors() const;
    QmlDynamicSchemeVariant::DynamicSchemeVariant schemeVariant() const
    {
        return static_cast<QmlDynamicSchemeVariant::DynamicSchemeVariant>(props().schemeVariant);
    }
    QString variantName() const;
    static QStringList variantNames();
    bool pureBlack() const { return props().pureBlack; }
    bool textScaleEnabled() const { return props().textScale.enable; }
    double textScale() const { return props().textScale.scale; }
    QString scaleText() const { return scaleLabel(props().textScale.scale); }
    bool useLightIcon() const { return props().useLightIcon; }
    bool useHarmonyFont() const { return props().useHarmonyFont; }
    bool harmonyFontShown() const;
    int markedIndex() const { return m_marked; }

    // Swatches per row and their side for a grid `width` wide.
    Q_INVOKABLE static int swatchColumns(double width);
    Q_INVOKABLE static double swatchSide(double width);
    // "123%" for 1.234.
    static QString scaleLabel(double scale);
    // The font row is offered for Chinese and English: the application's language, or the
    // system's when the application follows the system.
    static bool harmonyFontShownFor(const QString &appLanguage, const QString &systemLanguage);

    Q_INVOKABLE void setThemeMode(int mode);
    // Selects a swatch (-1: the system entry) and leaves delete mode.
    Q_INVOKABLE void select(int index);
    // Marks a swatch for deletion; the system entry (-1) marks nothing.
    Q_INVOKABLE void mark(int index);
    Q_INVOKABLE void unmark();
    // Appends a colour, made opaque; false (and a notice) when the list has it already.
    Q_INVOKABLE bool add(const QColor &color);
    // Removes the marked colour; the selection moves to the default colour when it was the
    // marked one (to the system entry when the default colour is gone too).
    Q_INVOKABLE void deleteMarked();
    // The default colours, seed and variant; the other settings stay.
    Q_INVOKABLE void resetColors();
    Q_INVOKABLE void setSchemeVariant(int variant);
    Q_INVOKABLE void setPureBlack(bool on);
    Q_INVOKABLE void setTextScaleEnabled(bool on);
    Q_INVOKABLE void setTextScale(double scale);
    Q_INVOKABLE void setUseHarmonyFont(bool on);
    // Switches the launcher icon first; the setting changes only when that worked.
    Q_INVOKABLE void setUseLightIcon(bool on);
    // The colour of a swatch as "#RRGGBB".
    Q_INVOKABLE static QString hex(const QColor &color);

signals:
    void sourceChanged();
    void changed();
    void markedIndexChanged();

private:
    const ThemeProps &props() const;
    template <typename F> void write(F &&change);

    QPointer<ThemeSource> m_source;
    QMetaObject::Connection m_watch;
    int m_marked = -1;
};
