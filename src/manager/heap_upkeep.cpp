/*
 * Waits with one single-shot timer and calls the release function when it runs out.
 */
#include "manager/heap_upkeep.h"

#include "cells/state_cell.h"
#include "common/platform/heap_release.h"

#include <QThreadPool>

HeapUpkeep::HeapUpkeep(std::chrono::milliseconds quiet, Release release, QObject *parent)
    : QObject(parent)
    , m_release(std::move(release))
{
    if (!m_release) {
        m_release = [] {
            if (HeapRelease::available())
                QThreadPool::globalInstance()->start([] { HeapRelease::trim(); });
        };
    }
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    connect(&m_quiet, &QTimer::timeout, this, [this] { m_release(); });
}

void HeapUpkeep::watch(StateCell *cell)
{
    if (cell)
        connect(cell, &StateCell::valueChanged, this, &HeapUpkeep::request);
}

void HeapUpkeep::request()
{
    // Starting a running timer restarts it: with a wait of 500 ms, requests at 0 and 400 ms give
    // one release at about 900 ms.
    m_quiet.start();
}
