/*
 * Serves the dashboard page from cells reached through the context. Apart from the width and the
 * edit flag nothing is kept here: the getters read the cells on each call, and the cells' change
 * signals are passed on as this object's notify signals. Edits travel the other way, from
 * toggleEditing through save to store, which runs later from the event loop and writes the app
 * settings cell, while the shown cards are read from the view's dashboardState cell.
 */
#include "views/dashboard/dashboard_view_model.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "l10n/app_localizations.h"
#include "views/dashboard/dashboard_layout.h"

#include <QTimer>

namespace {
QVariantList toList(const std::vector<DashboardWidget> &kinds)
{
    QVariantList out;
    for (DashboardWidget kind : kinds)
        out.append(static_cast<int>(kind));
    return out;
}

// Guards the cast from a plain number to DashboardWidget; kinds are taken to run from 0 up to, but
// not including, the enum's count.
bool isKind(int value)
{
    return value >= 0 && value < static_cast<int>(enumCount<DashboardWidget>());
}
} // namespace

DashboardViewModel::DashboardViewModel(QObject *parent)
    : QObject(parent)
{
}

void DashboardViewModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    // The old cells are reached through m_context, so they are let go before it is replaced;
    // otherwise their changes would keep signalling here.
    if (m_context) {
        disconnect(m_context, nullptr, this, nullptr);
        disconnect(m_context->view().dashboardState(), nullptr, this, nullptr);
        disconnect(m_context->app().runTime(), nullptr, this, nullptr);
    }
    m_context = context;
    if (context) {
        connect(context->view().dashboardState(), &StateCell::valueChanged, this,
                &DashboardViewModel::cardsChanged);
        connect(context->app().runTime(), &StateCell::valueChanged, this,
                &DashboardViewModel::runningChanged);
        connect(context, &DashboardContext::customTitleChanged, this,
                &DashboardViewModel::titleChanged);
    }
    // Emitted for a null context too: the getters then fall back to empty values, and bindings
    // have to read them again.
    emit contextChanged();
    emit cardsChanged();
    emit titleChanged();
    emit runningChanged();
}

void DashboardViewModel::setViewWidth(double width)
{
    // qFuzzyCompare compares relatively and does not work against 0, which is the starting width;
    // adding 1 to both sides avoids that, so 0 against 0 becomes 1 against 1.
    if (qFuzzyCompare(m_viewWidth + 1, width + 1))
        return;
    m_viewWidth = width;
    emit viewWidthChanged();
}

int DashboardViewModel::columns() const
{
    return DashboardLayout::columns(m_viewWidth);
}

QVariantList DashboardViewModel::shownCards() const
{
    if (!m_context)
        return {};
    return toList(
        DashboardLayout::shownKinds(m_context->view().dashboardState()->value().dashboardWidgets));
}

QVariantList DashboardViewModel::addableCards() const
{
    if (!m_context)
        return {};
    // Worked out from the shown kinds, not from the raw stored list, so both lists follow one
    // value and share cardsChanged.
    return toList(DashboardLayout::addableKinds(
        DashboardLayout::shownKinds(m_context->view().dashboardState()->value().dashboardWidgets)));
}

QString DashboardViewModel::title() const
{
    const QString custom = customTitle();
    return custom.isEmpty()
               ? AppLocalizations::instance().messageForKey(QStringLiteral("dashboard"))
               : custom;
}

QString DashboardViewModel::customTitle() const
{
    return m_context ? m_context->customTitleText() : QString();
}

bool DashboardViewModel::running() const
{
    // Running means that the run time holds a value at all; a run time of zero would count as
    // running too.
    return m_context && m_context->app().runTime()->value().has_value();
}

void DashboardViewModel::toggleEditing(const QVariant &order)
{
    // Tests the flag before it flips, so only leaving edit mode saves and an order passed on
    // entering is ignored. An empty list is not null and is saved as no cards.
    if (m_editing && order.isValid() && !order.isNull())
        save(order.toList());
    m_editing = !m_editing;
    emit editingChanged();
}

void DashboardViewModel::leaveEditing(const QVariant &order)
{
    // Without this test a back action outside edit mode would switch editing on.
    if (m_editing)
        toggleEditing(order);
}

// The timer belongs to the context, so the call is dropped if the context is destroyed first. The
// lambda holds copies and no `this`, which is why store is static and still works after this
// object is gone.
void DashboardViewModel::save(const QVariantList &order)
{
    // Kept by the context, so a page change right after the edit loses nothing.
    if (m_context)
        QTimer::singleShot(0, m_context, [context = m_context, order] { store(*context, order); });
}

void DashboardViewModel::store(DashboardContext &context, const QVariantList &order)
{
    std::vector<DashboardWidget> kinds;
    for (const QVariant &value : order) {
        bool ok = false;
        const int kind = value.toInt(&ok);
        // Entries that are not numbers or lie outside the enum are skipped, the rest keep their
        // order; duplicates are not removed.
        if (ok && isKind(kind))
            kinds.push_back(static_cast<DashboardWidget>(kind));
    }
    auto *cell = context.config().appSetting();
    // The settings are copied when the deferred call runs, not when save was called, so changes
    // made to other settings in between are kept.
    AppSettingProps settings = cell->value();
    if (settings.dashboardWidgets == kinds)
        return;
    settings.dashboardWidgets = std::move(kinds);
    cell->setValue(settings);
}

void DashboardViewModel::updateTitle(const QString &title)
{
    if (m_context)
        m_context->updateTitle(title.isEmpty() ? std::nullopt : std::optional<QString>(title));
}
