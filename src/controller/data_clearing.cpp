#include "controller/data_clearing.h"

#include "cells/config_cells.h"
#include "common/async/guarded_call.h"
#include "common/base/common_print.h"
#include "state/state.h"

#include <QPointer>

DataClearing::DataClearing(GlobalState &state, ConfigCells &config, Seams seams, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_config(config)
    , m_seams(std::move(seams))
{
}

QCoro::Task<> DataClearing::handleClear()
{
    QPointer<DataClearing> self(this);
    if (m_seams.clearPreferences)
        co_await m_seams.clearPreferences();
    if (!self)
        co_return;
    if (m_seams.clearPanelCredentials) {
        try {
            co_await m_seams.clearPanelCredentials();
        } catch (...) {
            CommonPrint::log(QStringLiteral("clear panel credentials failed: ") +
                             failureText(std::current_exception()));
        }
        if (!self)
            co_return;
    }
    CommonPrint::log(QStringLiteral("clear preferences"));
    resetConfiguration();
    if (m_seams.deleteProfileFiles)
        m_seams.deleteProfileFiles();
}

void DataClearing::resetConfiguration()
{
    const Config defaults;
    m_state.setConfig(defaults);
    // The cells take the defaults too: they write them back, and a later save (the one at exit
    // included) stores the defaults rather than what the cells held before.
#define TAVRIX_RESET_CELL(Type, name, field) m_config.name()->setValue(defaults.field);
    TAVRIX_CONFIG_CELLS(TAVRIX_RESET_CELL)
#undef TAVRIX_RESET_CELL
}
