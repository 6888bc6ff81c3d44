#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A process is gone when it no longer exists, is only a zombie nobody reaped yet, or is being
// reaped (state X). One read of its stat file decides: asking "does it exist" and "is it a
// zombie" apart races with whoever reaps it in between.
inline bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return true;
    const QByteArray state = text.mid(close + 2, 1);
    return state == "Z" || state == "X";
}
