/*
 * Backs the developer page by turning its actions into calls on the attached source. The source is
 * held weakly, so an action without a live source has no effect. Developer mode is not stored
 * here: it is read from the settings cell on each call, and the cell's change signal is passed on
 * to QML.
 */
#include "views/developer/developer_model.h"

#include "common/base/naming.h"
#include "l10n/app_localizations.h"
#include "views/developer/developer_source.h"

DeveloperModel::DeveloperModel(QObject *parent)
    : QObject(parent)
{
    m_crash.setSingleShot(true);
    m_crash.setInterval(kCrashDelayMs);
    connect(&m_crash, &QTimer::timeout, this, [this] {
        if (m_source)
            m_source->crash(QStringLiteral("Test crash from developer mode"));
    });
}

void DeveloperModel::setSource(DeveloperSource *source)
{
    if (m_source == source)
        return;
    // Without this, the previous source's settings would go on raising developerModeChanged after
    // the switch.
    disconnect(m_watch);
    m_source = source;
    if (source)
        m_watch = connect(&source->appSetting(), &StateCell::valueChanged, this,
                          &DeveloperModel::developerModeChanged);
    emit sourceChanged();
    emit developerModeChanged();
}

bool DeveloperModel::developerMode() const
{
    return m_source && m_source->appSetting().value().developerMode;
}

std::vector<Log> DeveloperModel::testLogs()
{
    std::vector<Log> logs;
    logs.reserve(kTestLogs);
    for (int i = 0; i < kTestLogs; ++i) {
        logs.push_back(Log{LogLevel::info,
                           QLatin1Char('[') + QString::number(i) + QLatin1Char(']') +
                               Naming::generateRandomString(),
                           Log::currentDateTime()});
    }
    return logs;
}

void DeveloperModel::setDeveloperMode(bool on)
{
    if (!m_source)
        return;
    // Changes one field of a copy and sets the whole value back, so the other settings keep their
    // values.
    AppSettingProps next = m_source->appSetting().value();
    next.developerMode = on;
    m_source->appSetting().setValue(next);
}

void DeveloperModel::messageTest()
{
    if (m_source)
        m_source->notify(AppLocalizations::instance().messageTestTip());
}

void DeveloperModel::logsTest()
{
    if (m_source)
        m_source->addLogs(testLogs());
}

void DeveloperModel::crashTest()
{
    // Starting a running timer begins the delay anew: a second call after 300 ms moves the one
    // crash to 800 ms.
    m_crash.start();
}

void DeveloperModel::clearData()
{
    if (m_source)
        m_source->handleClear();
}

void DeveloperModel::loading()
{
    if (m_source)
        m_source->setLoading(true);
}
