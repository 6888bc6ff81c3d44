/*
 * Serves the chart, the speed text and the ring from two traffic cells and keeps no copy: the
 * values are read from the cells at the call. A cell's change is passed on as the signal of the
 * properties built on it. Without a context an empty list or a default Traffic stands in.
 */
#include "views/dashboard/traffic_model.h"

#include "cells/app_state_cells.h"
#include "views/dashboard/dashboard_layout.h"

TrafficModel::TrafficModel(QObject *parent)
    : QObject(parent)
{
}

void TrafficModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    if (m_context) {
        disconnect(m_context->app().traffics(), nullptr, this, nullptr);
        disconnect(m_context->app().totalTraffic(), nullptr, this, nullptr);
    }
    m_context = context;
    if (context) {
        connect(context->app().traffics(), &StateCell::valueChanged, this,
                &TrafficModel::samplesChanged);
        connect(context->app().totalTraffic(), &StateCell::valueChanged, this,
                &TrafficModel::totalsChanged);
    }
    // The three signals go out even for a null context, so bound views drop the old numbers.
    emit contextChanged();
    emit samplesChanged();
    emit totalsChanged();
}

QList<QPointF> TrafficModel::speedPoints() const
{
    return DashboardLayout::speedPoints(m_context ? m_context->app().traffics()->value().list()
                                                  : std::vector<Traffic>{});
}

QString TrafficModel::speedText() const
{
    // The empty test must come first: the last index is size() - 1, which exists only from one
    // sample on.
    if (!m_context || m_context->app().traffics()->value().empty())
        return Traffic().toSpeedText();
    const auto &samples = m_context->app().traffics()->value();
    return samples[samples.size() - 1].toSpeedText();
}

Traffic TrafficModel::totals() const
{
    return m_context ? m_context->app().totalTraffic()->value() : Traffic();
}

double TrafficModel::uploadSlice() const
{
    // With totals 0 and 0 the slices are 1 and 1, two halves; with 0 up and 3 down they are 1 and
    // 4, a fifth and four fifths.
    return static_cast<double>(totals().up().value()) + 1;
}

double TrafficModel::downloadSlice() const
{
    return static_cast<double>(totals().down().value()) + 1;
}

QString TrafficModel::uploadValue() const
{
    return totals().up().showValue();
}

QString TrafficModel::uploadUnit() const
{
    return totals().up().showUnit();
}

QString TrafficModel::downloadValue() const
{
    return totals().down().showValue();
}

QString TrafficModel::downloadUnit() const
{
    return totals().down().showUnit();
}
