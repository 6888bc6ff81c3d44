/*
 * Turns the stored proxies style into a list of sections with options for QML, and a chosen option
 * back into a stored style. sectionsFor() lays out the sections, sections() converts them to maps,
 * and choose() finds the field by its section name and lets withField() set it. The style lives
 * only in the source's cell: a write there comes back as sectionsChanged, and QML reads the whole
 * list again.
 */
#include "views/proxies_settings/proxies_style_model.h"

#include "cells/config_cells.h"
#include "enum/enum_info.h"
#include "l10n/app_localizations.h"

#include <QVariantMap>

namespace {
QString text(const char *key)
{
    return appLocalizations().messageForKey(QString::fromLatin1(key));
}

// These names travel to QML in sections() and come back in choose(), so each field needs one of
// its own, and a new field needs a case here as well as a place in the loop of choose().
const char *fieldName(ProxiesStyleModel::Field field)
{
    using F = ProxiesStyleModel::Field;
    switch (field) {
    case F::type:
        return "type";
    case F::sortType:
        return "sortType";
    case F::layout:
        return "layout";
    case F::cardType:
        return "cardType";
    case F::iconStyle:
        return "iconStyle";
    }
    return "";
}
} // namespace

ProxiesStyleModel::ProxiesStyleModel(QObject *parent)
    : QObject(parent)
{
    // The labels are translated while the list is built, so a new language means building it
    // again.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &ProxiesStyleModel::sectionsChanged);
}

void ProxiesStyleModel::setSource(ProxiesSettingsSource *source)
{
    if (m_source == source)
        return;
    // Without this, changes in the former source's style would go on refreshing the sections.
    if (m_source)
        disconnect(m_source->config().proxiesStyleSetting(), nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source->config().proxiesStyleSetting(), &StateCell::valueChanged, this,
                &ProxiesStyleModel::sectionsChanged);
    emit sourceChanged();
    // Sent for a null source too, so that QML reads the list again and finds it empty.
    emit sectionsChanged();
}

std::vector<ProxiesStyleModel::Section> ProxiesStyleModel::sectionsFor(const ProxiesStyle &style)
{
    // Each entry gives the field, the title, whether its options have icons, the options as value,
    // label and icon name, and last the stored value. The order here is the order in which QML
    // gets the sections.
    std::vector<Section> sections{
        {Field::type,
         text("style"),
         true,
         {{int(ProxiesType::tab), text("tab"), QStringLiteral("view_carousel")},
          {int(ProxiesType::list), text("list"), QStringLiteral("list")}},
         int(style.type)},
        {Field::sortType,
         text("sort"),
         true,
         {{int(ProxiesSortType::none), text("defaultText"), QStringLiteral("sort")},
          {int(ProxiesSortType::delay), text("delay"), QStringLiteral("network_ping")},
          {int(ProxiesSortType::name), text("name"), QStringLiteral("sort_by_alpha")}},
         int(style.sortType)},
        {Field::layout,
         text("layout"),
         false,
         {{int(ProxiesLayout::loose), text("loose"), {}},
          {int(ProxiesLayout::standard), text("standard"), {}},
          {int(ProxiesLayout::tight), text("tight"), {}}},
         int(style.layout)},
        {Field::cardType,
         text("size"),
         false,
         {{int(ProxyCardType::expand), text("expand"), {}},
          {int(ProxyCardType::shrink), text("shrink"), {}},
          {int(ProxyCardType::min), text("min"), {}}},
         int(style.cardType)},
    };
    // The icon style is offered for the list type alone, so choosing that type makes five sections
    // out of four. The stored icon style is not touched while its section is absent.
    if (style.type == ProxiesType::list) {
        sections.push_back({Field::iconStyle,
                            text("iconStyle"),
                            false,
                            {{int(ProxiesIconStyle::standard), text("standard"), {}},
                             {int(ProxiesIconStyle::none), text("noIcon"), {}},
                             {int(ProxiesIconStyle::icon), text("onlyIcon"), {}}},
                            int(style.iconStyle)});
    }
    return sections;
}

// Works on its own copy of the style and returns it. A number outside the field's enum, such as
// -1, changes nothing, so the cast never makes a value the enum lacks.
ProxiesStyle ProxiesStyleModel::withField(ProxiesStyle style, Field field, int value)
{
    switch (field) {
    case Field::type:
        if (value >= 0 && value < int(enumCount<ProxiesType>()))
            style.type = static_cast<ProxiesType>(value);
        break;
    case Field::sortType:
        if (value >= 0 && value < int(enumCount<ProxiesSortType>()))
            style.sortType = static_cast<ProxiesSortType>(value);
        break;
    case Field::layout:
        if (value >= 0 && value < int(enumCount<ProxiesLayout>()))
            style.layout = static_cast<ProxiesLayout>(value);
        break;
    case Field::cardType:
        if (value >= 0 && value < int(enumCount<ProxyCardType>()))
            style.cardType = static_cast<ProxyCardType>(value);
        break;
    case Field::iconStyle:
        if (value >= 0 && value < int(enumCount<ProxiesIconStyle>()))
            style.iconStyle = static_cast<ProxiesIconStyle>(value);
        break;
    }
    return style;
}

QVariantList ProxiesStyleModel::sections() const
{
    QVariantList list;
    // No source means no sections, rather than sections showing default values.
    if (!m_source)
        return list;
    for (const Section &section : sectionsFor(m_source->config().proxiesStyleSetting()->value())) {
        const QString name = QString::fromLatin1(fieldName(section.field));
        QVariantList options;
        for (const Option &option : section.options) {
            // Each option also carries its section's name, the icon flag and this model, so an
            // item that knows just its own option can draw itself and call choose(). The
            // const_cast is needed because choose() is not const.
            options << QVariantMap{{QStringLiteral("value"), option.value},
                                   {QStringLiteral("label"), option.label},
                                   {QStringLiteral("icon"), option.icon},
                                   {QStringLiteral("section"), name},
                                   {QStringLiteral("withIcon"), section.withIcons},
                                   {QStringLiteral("selected"), option.value == section.selected},
                                   {QStringLiteral("model"),
                                    QVariant::fromValue(const_cast<ProxiesStyleModel *>(this))}};
        }
        list << QVariantMap{{QStringLiteral("name"), name},
                            {QStringLiteral("title"), section.title},
                            {QStringLiteral("withIcons"), section.withIcons},
                            {QStringLiteral("selected"), section.selected},
                            {QStringLiteral("options"), options}};
    }
    return list;
}

void ProxiesStyleModel::choose(const QString &section, int value)
{
    if (!m_source)
        return;
    // Looks for the field whose name was given out for the section: "layout" skips type and
    // sortType and stops at the third. An unknown name matches none, and nothing is written.
    for (Field field :
         {Field::type, Field::sortType, Field::layout, Field::cardType, Field::iconStyle}) {
        if (section != QLatin1String(fieldName(field)))
            continue;
        ValueCell<ProxiesStyle> *cell = m_source->config().proxiesStyleSetting();
        // Starts from the style stored now, so the other fields keep their values; a refused
        // number writes the same style back.
        cell->setValue(withField(cell->value(), field, value));
        return;
    }
}
