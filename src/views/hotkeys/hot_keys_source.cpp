#include "views/hotkeys/hot_keys_source.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>

struct HotKeysSource::Standalone {
    ValueCell<std::vector<HotKeyAction>> bindings{{}};
};

HotKeysSource::HotKeysSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.bindings) {
        m_standalone = std::make_unique<Standalone>();
        m_services.bindings = &m_standalone->bindings;
    }
}

HotKeysSource::~HotKeysSource() = default;

HotKeysSource *HotKeysSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new HotKeysSource(Services{}, parent); });
}

void HotKeysSource::update(const HotKeyAction &binding) const
{
    if (m_services.update) {
        m_services.update(binding);
        return;
    }
    std::vector<HotKeyAction> next = bindings().value();
    const auto found = std::ranges::find(next, binding.action, &HotKeyAction::action);
    if (found != next.end())
        *found = binding;
    else
        next.push_back(binding);
    bindings().setValue(next);
}

void HotKeysSource::showMessage(const QString &message) const
{
    if (m_services.showMessage)
        m_services.showMessage(message);
}
