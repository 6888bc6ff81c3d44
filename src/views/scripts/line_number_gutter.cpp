#include "views/scripts/line_number_gutter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace {
constexpr qreal kSidePadding = 6;
constexpr qreal kMinWidth = 20;
} // namespace

LineNumberGutter::LineNumberGutter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    updateWidth();
}

void LineNumberGutter::setDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_quickDocument = document;
    m_document = document ? document->textDocument() : nullptr;
    if (m_document) {
        m_connections << connect(m_document, &QTextDocument::blockCountChanged, this, [this] {
            updateWidth();
            emit lineCountChanged();
            update();
        });
        m_connections << connect(m_document->documentLayout(),
                                 &QAbstractTextDocumentLayout::documentSizeChanged, this,
                                 [this] { update(); });
    }
    updateWidth();
    emit documentChanged();
    emit lineCountChanged();
    update();
}

void LineNumberGutter::setContentY(qreal y)
{
    if (qFuzzyCompare(m_contentY, y))
        return;
    m_contentY = y;
    emit contentYChanged();
    update();
}

void LineNumberGutter::setTopPadding(qreal padding)
{
    if (qFuzzyCompare(m_topPadding, padding))
        return;
    m_topPadding = padding;
    emit topPaddingChanged();
    update();
}

void LineNumberGutter::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    m_digits = 0;
    updateWidth();
    emit fontChanged();
    update();
}

void LineNumberGutter::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

int LineNumberGutter::lineCount() const
{
    return m_document ? m_document->blockCount() : 0;
}

void LineNumberGutter::updateWidth()
{
    const int digits = int(QString::number(std::max(lineCount(), 1)).size());
    if (digits == m_digits)
        return;
    m_digits = digits;
    const QFontMetricsF metrics(m_font);
    setImplicitWidth(std::max(
        kMinWidth, metrics.horizontalAdvance(QString(std::max(digits, 2), QLatin1Char('9'))) +
                       2 * kSidePadding));
}

int LineNumberGutter::firstBlockBelow(QTextDocument *document, qreal y)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (layout->blockBoundingRect(document->findBlockByNumber(middle)).bottom() <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void LineNumberGutter::paint(QPainter *painter)
{
    if (!m_document)
        return;
    painter->setFont(m_font);
    painter->setPen(m_color);
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    const qreal top = m_contentY - m_topPadding;
    const qreal right = width() - kSidePadding;
    for (QTextBlock block = m_document->findBlockByNumber(firstBlockBelow(m_document, top));
         block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const qreal y = rect.top() - top;
        if (y > height())
            break;
        const QTextLayout *lines = block.layout();
        const qreal lineHeight =
            lines && lines->lineCount() > 0 ? lines->lineAt(0).height() : rect.height();
        painter->drawText(
            QRectF(0, y + (lines && lines->lineCount() > 0 ? lines->lineAt(0).y() : 0), right,
                   lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(block.blockNumber() + 1));
    }
}
