#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <utility>

class QQmlEngine;
class QJSEngine;

// Opens the faces a page draws in before the page needs them. The first line laid out and
// drawn in a face and size opens the font file, prepares its shaping tables and renders its
// glyphs: several milliseconds on the interface thread, enough to drop a frame when a page
// full of text opens. prepare() queues a font with a sample of what will be drawn in it; each
// is laid out and drawn off screen in a turn of the event loop of its own, and kept, so its
// face stays open for the process's life.
class FontPreload : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FontPreload(QObject *parent = nullptr);
    static FontPreload *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void prepare(const QFont &font, const QString &sample);

private:
    void prepareNext();

    std::deque<std::pair<QFont, QString>> m_queue;
    QList<QFont> m_prepared;
    bool m_scheduled = false;
};
