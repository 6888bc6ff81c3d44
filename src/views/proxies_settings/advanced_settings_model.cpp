/*
 * Reads the settings from the source's cells and global state on each call and writes them back
 * there, keeping no copy of its own. A change in the style cell, the filter cell or the
 * configuration comes back as the one signal `changed`, on which QML reads the properties again.
 * The setters accept listed values only; the filter and the time-out also ask for a profile apply,
 * while the style fields are just stored. The option and label lists are built from the same
 * arrays, so equal positions belong together.
 */
#include "views/proxies_settings/advanced_settings_model.h"

#include "cells/config_cells.h"
#include "enum/enum_info.h"
#include "l10n/app_localizations.h"
#include "models/proxies_style.h"
#include "state/state.h"
#include "views/proxies_settings/node_exclude_validator.h"

#include <QJSValue>

#include <array>

namespace {
// Both the choices offered and the values setConcurrencyLimit() accepts, so a number added here is
// at once shown and allowed.
constexpr std::array kConcurrency{1, 4, 8, 16, 32, 64};
// In milliseconds, and whole seconds only, because timeoutTexts() labels them in seconds.
// setHealthCheckTimeout() refuses other values.
constexpr std::array kTimeouts{1000, 2000, 3000, 5000, 8000};
// The labels of the animations, by their order in DelayAnimationType.
constexpr std::array kAnimationKeys{"noAnimation", "rotatingCircle", "pulse",       "spinningLines",
                                    "threeInOut",  "threeBounce",    "circle",      "fadingCircle",
                                    "fadingFour",  "wave",           "doubleBounce"};
// A label's position is used as the enum value, so an animation added to the enum without a label
// here must stop the build. The check covers the number of labels, not their order.
static_assert(kAnimationKeys.size() == enumCount<DelayAnimationType>());

QVariantList toList(const auto &values)
{
    QVariantList list;
    for (int value : values)
        list << value;
    return list;
}
} // namespace

AdvancedSettingsModel::AdvancedSettingsModel(QObject *parent)
    : QObject(parent)
{
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &AdvancedSettingsModel::languageChanged);
}

void AdvancedSettingsModel::setSource(ProxiesSettingsSource *source)
{
    if (m_source == source)
        return;
    // The old source may live on, so its three connections are cut; otherwise its changes would
    // still be reported as changes of the new one.
    if (m_source) {
        disconnect(m_source->config().proxiesStyleSetting(), nullptr, this, nullptr);
        disconnect(m_source->config().nodeExcludeFilter(), nullptr, this, nullptr);
        disconnect(&m_source->state(), nullptr, this, nullptr);
    }
    m_source = source;
    if (source) {
        connect(source->config().proxiesStyleSetting(), &StateCell::valueChanged, this,
                &AdvancedSettingsModel::changed);
        connect(source->config().nodeExcludeFilter(), &StateCell::valueChanged, this,
                &AdvancedSettingsModel::changed);
        connect(&source->state(), &GlobalState::configChanged, this,
                &AdvancedSettingsModel::changed);
    }
    emit sourceChanged();
    // The values now come from another place, or are the defaults when the source is null, so
    // every one has to be read again.
    emit changed();
}

QString AdvancedSettingsModel::nodeExcludeFilter() const
{
    return m_source ? m_source->config().nodeExcludeFilter()->value() : QString();
}

int AdvancedSettingsModel::concurrencyLimit() const
{
    // Without a source the default of a fresh ProxiesStyle is shown.
    return m_source ? m_source->config().proxiesStyleSetting()->value().concurrencyLimit
                    : ProxiesStyle().concurrencyLimit;
}

int AdvancedSettingsModel::healthCheckTimeout() const
{
    return m_source ? m_source->state().config().healthCheckTimeout : Config().healthCheckTimeout;
}

QmlDelayAnimationType::DelayAnimationType AdvancedSettingsModel::delayAnimation() const
{
    // The cast goes by number, so the QML enum must keep the same values as DelayAnimationType.
    return static_cast<QmlDelayAnimationType::DelayAnimationType>(
        m_source ? m_source->config().proxiesStyleSetting()->value().delayAnimation
                 : DelayAnimationType::none);
}

QVariantList AdvancedSettingsModel::iconEntries() const
{
    QVariantList list;
    if (!m_source)
        return list;
    for (const auto &[pattern, icon] : m_source->config().proxiesStyleSetting()->value().iconMap)
        list << QVariant(QVariantList{pattern, icon});
    return list;
}

QVariantList AdvancedSettingsModel::concurrencyOptions()
{
    return toList(kConcurrency);
}

QVariantList AdvancedSettingsModel::concurrencyTexts()
{
    QVariantList texts;
    for (int value : kConcurrency) {
        // The highest choice carries a translated remark, which is why these labels follow
        // languageChanged while the time-out labels are constant.
        texts << (value == 64 ? QStringLiteral("64 (%1)").arg(appLocalizations().notRecommended())
                              : QString::number(value));
    }
    return texts;
}

QVariantList AdvancedSettingsModel::timeoutOptions()
{
    return toList(kTimeouts);
}

QVariantList AdvancedSettingsModel::timeoutTexts()
{
    QVariantList texts;
    for (int value : kTimeouts)
        texts << QString::number(value / 1000) + QLatin1Char('s');
    // 3000 becomes "3s"; the integer division would cut 1500 down to "1s".
    return texts;
}

QVariantList AdvancedSettingsModel::animationOptions()
{
    QVariantList list;
    for (std::size_t i = 0; i < kAnimationKeys.size(); ++i)
        list << int(i);
    return list;
}

QVariantList AdvancedSettingsModel::animationTexts()
{
    QVariantList texts;
    for (const char *key : kAnimationKeys)
        texts << appLocalizations().messageForKey(QString::fromLatin1(key));
    return texts;
}

bool AdvancedSettingsModel::submitFilter(const QString &text)
{
    // validateRegex() returns an error text, so a value here means that the filter is refused.
    if (!m_source || NodeExcludeValidator::validateRegex(text))
        return false;
    // The trimmed text is stored because that is the form the validator checked. A blank filter
    // passes too and is stored as an empty string.
    m_source->config().nodeExcludeFilter()->setValue(text.trimmed());
    m_source->applyProfileDebounce();
    return true;
}

void AdvancedSettingsModel::setConcurrencyLimit(int limit)
{
    if (!m_source || std::ranges::find(kConcurrency, limit) == kConcurrency.end())
        return;
    ValueCell<ProxiesStyle> *cell = m_source->config().proxiesStyleSetting();
    // The cell holds the whole style, so one field is changed in a copy and the other fields are
    // written back as they were.
    ProxiesStyle style = cell->value();
    style.concurrencyLimit = limit;
    cell->setValue(style);
}

void AdvancedSettingsModel::setHealthCheckTimeout(int milliseconds)
{
    if (!m_source || std::ranges::find(kTimeouts, milliseconds) == kTimeouts.end())
        return;
    // The value is stored before the apply is asked for, so that the apply finds it.
    m_source->state().setField(&Config::healthCheckTimeout, milliseconds);
    m_source->applyProfileDebounce();
}

void AdvancedSettingsModel::setDelayAnimation(int animation)
{
    // The number comes from QML and is checked before the cast; a value outside the enum leaves
    // the setting alone.
    if (!m_source || animation < 0 || animation >= int(enumCount<DelayAnimationType>()))
        return;
    ValueCell<ProxiesStyle> *cell = m_source->config().proxiesStyleSetting();
    ProxiesStyle style = cell->value();
    style.delayAnimation = static_cast<DelayAnimationType>(animation);
    cell->setValue(style);
}

void AdvancedSettingsModel::setIconEntries(const QVariantList &entries)
{
    if (!m_source)
        return;
    OrderedMap<QString> map;
    for (const QVariant &item : entries) {
        // A JavaScript array may arrive from QML wrapped in a QJSValue, which has to be unwrapped
        // before it can be read as a list.
        const QVariantList pair = item.canConvert<QJSValue>()
                                      ? item.value<QJSValue>().toVariant().toList()
                                      : item.toList();
        // An entry that is not exactly a pattern and an icon is left out, and the rest are still
        // stored.
        if (pair.size() == 2)
            map.insert(pair[0].toString(), pair[1].toString());
    }
    ValueCell<ProxiesStyle> *cell = m_source->config().proxiesStyleSetting();
    ProxiesStyle style = cell->value();
    // The new map replaces the old one, so a pattern missing from `entries` is removed.
    style.iconMap = std::move(map);
    cell->setValue(style);
}
