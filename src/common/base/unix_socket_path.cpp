#include "common/base/unix_socket_path.h"

#include <QRandomGenerator>

QString unixSocketPath()
{
    static const QString path = QStringLiteral("/tmp/TavrixSocket_") +
                                QString::number(QRandomGenerator::global()->bounded(10000)) +
                                QStringLiteral(".sock");
    return path;
}
