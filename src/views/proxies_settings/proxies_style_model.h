#pragma once

#include "models/proxies_style.h"
#include "views/proxies_settings/proxies_settings_source.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The style sheet of the proxies screen: one section per field of the proxies style, each a
// row of option cards with the current value marked. Choosing an option writes that one
// field. The icon style is offered only with the list layout. Does nothing until `source`
// is set.
class ProxiesStyleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProxiesSettingsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    // Each section: {name, title, withIcons, selected, options}; each option: {value, label,
    // icon, section, withIcon, selected, model} (model: this, to choose it).
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)

public:
    // The fields, by the section that shows them.
    enum class Field { type, sortType, layout, cardType, iconStyle };

    struct Option {
        int value;
        QString label;
        QString icon;
    };
    struct Section {
        Field field;
        QString title;
        bool withIcons;
        std::vector<Option> options;
        int selected;
    };

    explicit ProxiesStyleModel(QObject *parent = nullptr);

    ProxiesSettingsSource *source() const { return m_source; }
    void setSource(ProxiesSettingsSource *source);

    // The sections shown for a style, in their order, with the texts of the current language.
    static std::vector<Section> sectionsFor(const ProxiesStyle &style);
    // The style with one field set to `value` (a value of the field's enumeration).
    static ProxiesStyle withField(ProxiesStyle style, Field field, int value);

    QVariantList sections() const;
    // `section` is a section's name as `sections` gives it.
    Q_INVOKABLE void choose(const QString &section, int value);

signals:
    void sourceChanged();
    void sectionsChanged();

private:
    QPointer<ProxiesSettingsSource> m_source;
};
