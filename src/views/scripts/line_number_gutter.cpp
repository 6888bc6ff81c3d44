/*
 * Draws a column of line numbers, and fold arrows when a folding is set, next to a scrolled text.
 * Document, scroll, font and folding changes come in through the setters and connections, which
 * adjust the implicit width where needed and ask for a repaint. Painting and hit testing share one
 * path: firstBlockBelow finds the first block in view, lineRect turns blocks into item
 * coordinates, and markerRect gives the arrow's box, so a click lands on what was drawn.
 */
#include "views/scripts/line_number_gutter.h"

#include "views/scripts/code_folding.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>

namespace {
constexpr qreal kSidePadding = 6;
constexpr qreal kMinWidth = 20;
// The arrows get this strip to the right of the numbers, and only while a folding is set.
constexpr qreal kMarkerWidth = 14;
constexpr qreal kMarkerSize = 8;
} // namespace

LineNumberGutter::LineNumberGutter(QQuickItem *parent)
    : PaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    updateWidth();
}

void LineNumberGutter::setFolding(CodeFolding *folding)
{
    if (m_folding == folding)
        return;
    disconnect(m_foldingConnection);
    m_folding = folding;
    if (folding) {
        m_foldingConnection =
            connect(folding, &CodeFolding::foldsChanged, this, [this] { update(); });
    }
    // Zero is no possible digit count, so updateWidth cannot return early and the arrow strip is
    // added or removed although the number of lines is the same.
    m_digits = 0;
    updateWidth();
    emit foldingChanged();
    update();
}

void LineNumberGutter::setDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    // The old document may live on, and its signals would otherwise keep updating this item.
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
        // Wrapping up a layout or folding lines can move blocks without changing their count, so
        // the size is watched as well.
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
    // Forces a new measurement, as the same digits have another width in another font.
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

// Measures only when the number of digits changes. Room for two nines is the least reserved, so
// the column keeps its width from 9 to 10 lines and grows from 99 to 100.
void LineNumberGutter::updateWidth()
{
    const int digits = int(QString::number(std::max(lineCount(), 1)).size());
    if (digits == m_digits)
        return;
    m_digits = digits;
    const QFontMetricsF metrics(m_font);
    setImplicitWidth(std::max(kMinWidth, metrics.horizontalAdvance(
                                             QString(std::max(digits, 2), QLatin1Char('9'))) +
                                             2 * kSidePadding) +
                     (m_folding ? kMarkerWidth : 0));
}

qreal LineNumberGutter::numbersWidth() const
{
    return width() - (m_folding ? kMarkerWidth : 0);
}

// Needs a document. Turns document coordinates into item coordinates: a block at 40 with contentY
// 30 and topPadding 4 lands at 40 - (30 - 4) = 14. A block that has no laid out lines yet falls
// back to its whole box.
QRectF LineNumberGutter::lineRect(const QTextBlock &block) const
{
    const QRectF rect = m_document->documentLayout()->blockBoundingRect(block);
    const QTextLayout *lines = block.layout();
    const bool laidOut = lines && lines->lineCount() > 0;
    const qreal y = rect.top() - (m_contentY - m_topPadding) + (laidOut ? lines->lineAt(0).y() : 0);
    return {0, y, width(), laidOut ? lines->lineAt(0).height() : rect.height()};
}

// Undoes the shift of lineRect to get a document position, then walks on from the first candidate.
// A point above that line's box, such as in the top padding, belongs to no line.
int LineNumberGutter::lineAt(qreal y) const
{
    if (!m_document)
        return -1;
    for (QTextBlock block = m_document->findBlockByNumber(
             firstBlockBelow(m_document, y + m_contentY - m_topPadding));
         block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF rect = lineRect(block);
        if (y < rect.top())
            return -1;
        if (y < rect.bottom())
            return block.blockNumber();
    }
    return -1;
}

// The empty rectangle contains no point, so callers can test a position without asking first
// whether the line has a marker.
QRectF LineNumberGutter::markerRect(int line) const
{
    if (!m_document || !m_folding || !m_folding->isFoldable(line))
        return {};
    const QTextBlock block = m_document->findBlockByNumber(line);
    if (!block.isValid() || !block.isVisible())
        return {};
    const QRectF rect = lineRect(block);
    return {numbersWidth(), rect.top(), kMarkerWidth, rect.height()};
}

// Accepts the press only on a marker; ignoring it elsewhere lets the event go on to other items
// and brings no release here.
void LineNumberGutter::mousePressEvent(QMouseEvent *event)
{
    const int line = lineAt(event->position().y());
    if (!markerRect(line).contains(event->position())) {
        m_pressedLine = -1;
        event->ignore();
        return;
    }
    m_pressedLine = line;
    event->accept();
}

// Toggles only if the button comes up on the marker it went down on. The pressed line is cleared
// first, so one press toggles at most once. A box that contains the point also means that
// m_folding is set.
void LineNumberGutter::mouseReleaseEvent(QMouseEvent *event)
{
    const int line = m_pressedLine;
    m_pressedLine = -1;
    if (line >= 0 && markerRect(line).contains(event->position()))
        m_folding->toggle(line);
}

void LineNumberGutter::paintMarker(QPainter *painter, const QRectF &box, bool folded) const
{
    // Pointing down while open, to the right while folded.
    const QPointF centre = box.center();
    // With a size of 8 half is 4, so the folded arrow reaches from 2 left to 3 right of the centre
    // and is 8 high.
    const qreal half = kMarkerSize / 2;
    QPainterPath arrow;
    if (folded) {
        arrow.moveTo(centre.x() - half / 2, centre.y() - half);
        arrow.lineTo(centre.x() + half / 2 + 1, centre.y());
        arrow.lineTo(centre.x() - half / 2, centre.y() + half);
    } else {
        arrow.moveTo(centre.x() - half, centre.y() - half / 2);
        arrow.lineTo(centre.x(), centre.y() + half / 2 + 1);
        arrow.lineTo(centre.x() + half, centre.y() - half / 2);
    }
    arrow.closeSubpath();
    painter->fillPath(arrow, m_color);
}

int LineNumberGutter::firstBlockBelow(QTextDocument *document, qreal y)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        // Folded lines have no place of their own: the next shown line stands for them.
        QTextBlock block = document->findBlockByNumber(middle);
        while (!block.isVisible() && block.blockNumber() < high)
            block = block.next();
        // A shown block that ends at or above y rules out itself and all blocks before it,
        // including the folded ones just skipped.
        if (block.isVisible() && layout->blockBoundingRect(block).bottom() <= y)
            low = block.blockNumber() + 1;
        else
            high = middle;
    }
    return low;
}

void LineNumberGutter::paintItem(QPainter *painter)
{
    if (!m_document)
        return;
    painter->setFont(m_font);
    painter->setPen(m_color);
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal top = m_contentY - m_topPadding;
    const qreal right = numbersWidth() - kSidePadding;
    for (QTextBlock block = m_document->findBlockByNumber(firstBlockBelow(m_document, top));
         block.isValid(); block = block.next()) {
        // Folded lines are skipped but still counted, so the numbers jump over a closed region.
        if (!block.isVisible())
            continue;
        const QRectF line = lineRect(block);
        // Blocks come in order from top to bottom, so the first one below the item ends the work.
        if (line.top() > height())
            break;
        painter->drawText(QRectF(0, line.top(), right, line.height()),
                          Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(block.blockNumber() + 1));
        if (const QRectF marker = markerRect(block.blockNumber()); !marker.isEmpty())
            paintMarker(painter, marker, m_folding->isFolded(block.blockNumber()));
    }
}
