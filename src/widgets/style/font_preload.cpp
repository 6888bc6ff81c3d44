#include "widgets/style/font_preload.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

FontPreload::FontPreload(QObject *parent)
    : QObject(parent)
{
}

FontPreload *FontPreload::create(QQmlEngine *, QJSEngine *)
{
    return new FontPreload();
}

void FontPreload::prepare(const QFont &font, const QString &sample)
{
    if (sample.isEmpty())
        return;
    m_queue.emplace_back(font, sample);
    if (!m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &FontPreload::prepareNext);
    }
}

void FontPreload::prepareNext()
{
    m_scheduled = false;
    if (m_queue.empty())
        return;
    auto [font, sample] = std::move(m_queue.front());
    m_queue.pop_front();
    // Laid out as a Text lays out its line (shaping, and the faces that stand in for missing
    // glyphs), then drawn, which renders the glyphs into the face's cache that the window's
    // painter draws from.
    QTextLayout layout(sample, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    layout.draw(&painter, QPointF(0, 0));
    painter.end();
    m_prepared.append(font);
    if (!m_queue.empty()) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &FontPreload::prepareNext);
    }
}
