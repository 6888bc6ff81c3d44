/*
 * Puts the context's DetectionState before the card without keeping any of its values. The getters
 * ask it on each call, its one stateChanged signal is passed on as changed for all the properties,
 * and the user's commands are forwarded to it. Without a detector the getters give defaults and
 * the commands do nothing.
 */
#include "views/dashboard/network_detection_model.h"

#include "views/dashboard/dashboard_layout.h"

NetworkDetectionModel::NetworkDetectionModel(QObject *parent)
    : QObject(parent)
{
}

void NetworkDetectionModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    // detection() goes through m_context, so the old detector can only be reached before the
    // assignment below.
    if (DetectionState *old = detection())
        disconnect(old, nullptr, this, nullptr);
    m_context = context;
    if (DetectionState *next = detection())
        connect(next, &DetectionState::stateChanged, this, &NetworkDetectionModel::changed);
    emit contextChanged();
    emit changed();
}

bool NetworkDetectionModel::hasIpInfo() const
{
    return detection() && detection()->hasIpInfo();
}

QString NetworkDetectionModel::flag() const
{
    return hasIpInfo() ? DashboardLayout::countryFlag(detection()->countryCode()) : QString();
}

QString NetworkDetectionModel::ip() const
{
    return detection() ? detection()->ip() : QString();
}

NetworkDetectionModel::ValueState NetworkDetectionModel::valueState() const
{
    // The address is tested first, so a known one stays visible while a new check runs. With no
    // detector both tests fail and the result is Failure.
    if (hasIpInfo())
        return ValueState::Address;
    return loading() ? ValueState::Checking : ValueState::Failure;
}

bool NetworkDetectionModel::loading() const
{
    return detection() && detection()->isLoading();
}

QString NetworkDetectionModel::errorText() const
{
    const QString message = detection() ? detection()->errorMessage() : QString();
    // The fallback is also returned when nothing has failed, so valueState, not this text, tells
    // whether there is a failure to show.
    return message.isEmpty() ? QStringLiteral("timeout") : message;
}

void NetworkDetectionModel::manualRefresh()
{
    if (DetectionState *d = detection())
        d->manualRefresh();
}

void NetworkDetectionModel::switchToDomesticIp()
{
    if (DetectionState *d = detection())
        d->switchToDomesticIp();
}

void NetworkDetectionModel::toggleIpPrivacy()
{
    if (DetectionState *d = detection())
        d->toggleIpPrivacy();
}
