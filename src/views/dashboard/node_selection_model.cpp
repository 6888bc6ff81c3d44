/*
 * Builds the node card's text from the outbound mode, the core's groups, the profile's choices and
 * its current group. A change in one of these cells runs update, which recomputes the whole text
 * through nodeText and signals only when it differs. In rule mode nodeText relies on ruleGroup to
 * pick the group worth naming; both are static and work on their arguments alone, apart from the
 * localized word for direct mode.
 */
#include "views/dashboard/node_selection_model.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "l10n/app_localizations.h"

namespace {
const QString kGlobal = QStringLiteral("GLOBAL");
const QString kSeparator = QStringLiteral(" · ");
const QString kNoNode = QStringLiteral("未选择节点");

// ruleGroup tests this name and nodeText prints it; sharing one lookup keeps the group picked and
// the node shown in agreement.
QString selectedNameOf(const Group &group, const OrderedMap<QString> &selectedMap)
{
    return group.currentSelectedName(selectedMap.value(group.name));
}
} // namespace

NodeSelectionModel::NodeSelectionModel(QObject *parent)
    : QObject(parent)
{
}

void NodeSelectionModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    if (m_context) {
        disconnect(&m_context->app(), nullptr, this, nullptr);
        disconnect(&m_context->config(), nullptr, this, nullptr);
        disconnect(&m_context->view(), nullptr, this, nullptr);
    }
    m_context = context;
    if (context) {
        connect(context->config().patchClashConfig(), &StateCell::valueChanged, this,
                &NodeSelectionModel::update);
        connect(context->app().groups(), &StateCell::valueChanged, this,
                &NodeSelectionModel::update);
        connect(context->view().selectedMap(), &StateCell::valueChanged, this,
                &NodeSelectionModel::update);
        connect(context->view().currentProfile(), &StateCell::valueChanged, this,
                &NodeSelectionModel::update);
        connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
                &NodeSelectionModel::update);
    }
    emit contextChanged();
    update();
}

// Direct mode's text is localized, so this also has to run on a language change, not just when a
// cell changes.
void NodeSelectionModel::update()
{
    if (!m_context)
        return;
    const std::optional<Profile> &profile = m_context->view().currentProfile()->value();
    const QString next =
        nodeText(m_context->config().patchClashConfig()->value().mode,
                 m_context->app().groups()->value(), m_context->view().selectedMap()->value(),
                 profile ? profile->currentGroupName : std::nullopt);
    if (next == m_text)
        return;
    m_text = next;
    emit textChanged();
}

bool NodeSelectionModel::isRealNodeName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Folding the case first makes "Direct" and "direct" count as DIRECT; the name itself is left
    // unchanged.
    const QString upper = name.toUpper();
    return upper != kGlobal && upper != QLatin1String("DIRECT") && upper != QLatin1String("REJECT");
}

// Prefers, in this order: the current group if its choice is a real node, the first Selector with
// a real node, the first group of another type with one, then the current group regardless, then
// the first group. If current group A is on DIRECT and Selector B is on "node1", B is returned.
const Group *NodeSelectionModel::ruleGroup(const std::vector<Group> &groups,
                                           const OrderedMap<QString> &selectedMap,
                                           const std::optional<QString> &currentGroupName)
{
    // Holds pointers into the caller's vector, as does the result, so both are valid only while
    // that vector is left unchanged.
    std::vector<const Group *> candidates;
    for (const Group &group : groups) {
        if (group.name != kGlobal)
            candidates.push_back(&group);
    }
    if (candidates.empty())
        return nullptr;
    const auto real = [&selectedMap](const Group *group) {
        return isRealNodeName(selectedNameOf(*group, selectedMap));
    };
    const Group *current = nullptr;
    if (currentGroupName) {
        for (const Group *group : candidates) {
            if (group->name == *currentGroupName) {
                current = group;
                break;
            }
        }
    }
    if (current && real(current))
        return current;
    for (const Group *group : candidates) {
        if (group->type == GroupType::Selector && real(group))
            return group;
    }
    for (const Group *group : candidates) {
        if (real(group))
            return group;
    }
    // No group has a real node chosen here, so the card may name something like "A · DIRECT".
    return current ? current : candidates.front();
}

QString NodeSelectionModel::nodeText(Mode mode, const std::vector<Group> &groups,
                                     const OrderedMap<QString> &selectedMap,
                                     const std::optional<QString> &currentGroupName)
{
    switch (mode) {
    case Mode::direct:
        return AppLocalizations::instance().direct();
    case Mode::global: {
        const Group *global = findGroup(groups, kGlobal);
        if (!global)
            return kNoNode;
        QString name = selectedNameOf(*global, selectedMap);
        // With no name from the choices, the node the core reports as current is used; if that is
        // empty too, the text becomes "GLOBAL · …".
        if (name.isEmpty())
            name = global->now.value_or(QString());
        return kGlobal + kSeparator + (name.isEmpty() ? QStringLiteral("…") : name);
    }
    case Mode::rule:
        break;
    }
    const Group *group = ruleGroup(groups, selectedMap, currentGroupName);
    const QString selected = group ? selectedNameOf(*group, selectedMap) : QString();
    // A group without a selected name is treated like no group at all, so a separator never stands
    // with nothing after it.
    return group && !selected.isEmpty() ? group->name + kSeparator + selected : kNoNode;
}

void NodeSelectionModel::openProxies()
{
    // Opening the page is a coroutine that nobody here awaits, so it is started detached under a
    // tag; without a navigator the click does nothing.
    if (m_navigator)
        startDetached(m_navigator->openPage(QStringLiteral("ProxiesView")),
                      QStringLiteral("[NodeSelection]"));
}
