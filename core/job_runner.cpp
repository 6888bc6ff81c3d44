#include "job_runner.h"

namespace pelmo {

JobRunner::JobRunner(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    // The job thread stays for the core's life.
    m_pool.setExpiryTimeout(-1);
}

JobRunner::~JobRunner()
{
    m_pool.waitForDone();
}

} // namespace pelmo
