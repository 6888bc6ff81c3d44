#pragma once

#include "widgets/painted_item.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class CodeFolding;
class QTextBlock;
class QTextDocument;

// The line numbers beside a text item that does not wrap: only the numbers of the lines in
// view are drawn, so the column costs the same for five lines and for five thousand.
// `contentY` is the editor's scroll position and `topPadding` the text's own inset. With a
// `folding`, a marker beside each line that starts a region folds or opens it on a click.
class LineNumberGutter : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY topPaddingChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
    Q_PROPERTY(CodeFolding *folding READ folding WRITE setFolding NOTIFY foldingChanged)

public:
    explicit LineNumberGutter(QQuickItem *parent = nullptr);

    QQuickTextDocument *document() const { return m_quickDocument; }
    void setDocument(QQuickTextDocument *document);
    qreal contentY() const { return m_contentY; }
    void setContentY(qreal y);
    qreal topPadding() const { return m_topPadding; }
    void setTopPadding(qreal padding);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int lineCount() const;
    CodeFolding *folding() const { return m_folding; }
    void setFolding(CodeFolding *folding);
    // The line shown at `y` in this item, or -1.
    Q_INVOKABLE int lineAt(qreal y) const;
    // The marker's box of a line, in this item (empty when the line has none in view).
    Q_INVOKABLE QRectF markerRect(int line) const;

    // The first block whose bottom lies below `y` in document coordinates.
    static int firstBlockBelow(QTextDocument *document, qreal y);

signals:
    void documentChanged();
    void contentYChanged();
    void topPaddingChanged();
    void fontChanged();
    void colorChanged();
    void lineCountChanged();
    void foldingChanged();

protected:
    void paintItem(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateWidth();
    qreal numbersWidth() const;
    void paintMarker(QPainter *painter, const QRectF &box, bool folded) const;
    // The line's box in this item: the height of its first line of text.
    QRectF lineRect(const QTextBlock &block) const;

    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QTextDocument> m_document;
    QList<QMetaObject::Connection> m_connections;
    qreal m_contentY = 0;
    qreal m_topPadding = 0;
    QFont m_font;
    QColor m_color;
    int m_digits = 0;
    QPointer<CodeFolding> m_folding;
    QMetaObject::Connection m_foldingConnection;
    int m_pressedLine = -1;
};
