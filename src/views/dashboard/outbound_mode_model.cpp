/*
 * Mirrors the mode held in the patchClashConfig cell. A choice by the user goes out through the
 * context's commands and leaves m_mode alone; the shown mode moves only when the cell changes and
 * sync picks it up.
 */
#include "views/dashboard/outbound_mode_model.h"

#include "cells/config_cells.h"
#include "screen_context/app_commands.h"

OutboundModeModel::OutboundModeModel(QObject *parent)
    : QObject(parent)
{
}

void OutboundModeModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    if (m_context)
        disconnect(m_context->config().patchClashConfig(), nullptr, this, nullptr);
    m_context = context;
    // Reads m_context when it runs, so the same lambda serves the cell's signal and the direct
    // call below; with no context the mode falls back to 0.
    const auto sync = [this] {
        const int next =
            m_context ? static_cast<int>(m_context->config().patchClashConfig()->value().mode) : 0;
        if (next == m_mode)
            return;
        m_mode = next;
        emit modeChanged();
    };
    if (context)
        connect(context->config().patchClashConfig(), &StateCell::valueChanged, this, sync);
    emit contextChanged();
    sync();
}

QmlMode::Mode OutboundModeModel::mode() const
{
    return static_cast<QmlMode::Mode>(m_mode);
}

void OutboundModeModel::changeMode(int mode)
{
    // The number is checked before the cast, so one outside the enum never reaches the commands.
    if (!m_context || mode < 0 || mode >= static_cast<int>(enumCount<Mode>()))
        return;
    m_context->commands().changeMode(static_cast<Mode>(mode));
}
