#pragma once

#include "widgets/painted_item.h"

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

class QTextLayout;

// Text whose emoji are drawn in the application's emoji font, so they look the same on every
// system. Every line is as high as a line of `font`, whichever fonts its glyphs come from, so
// the text fits a space measured in lines of that font. Wraps at the item's width; `maxLines`
// above 0 limits the lines, and with `elide` the last shown line ends in an ellipsis when text
// was cut. The implicit width is the width of the text without a width limit.
class EmojiText : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY maxLinesChanged)
    Q_PROPERTY(bool elide READ elide WRITE setElide NOTIFY elideChanged)
    Q_PROPERTY(QString emojiFamily READ emojiFamily WRITE setEmojiFamily NOTIFY emojiFamilyChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY truncatedChanged)

public:
    explicit EmojiText(QQuickItem *parent = nullptr);
    ~EmojiText() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);
    bool elide() const { return m_elide; }
    void setElide(bool elide);
    QString emojiFamily() const { return m_emojiFamily; }
    void setEmojiFamily(const QString &family);
    bool truncated() const { return m_truncated; }

    // The lines as laid out at the current width (for tests).
    QStringList lines() const { return m_lines; }

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void maxLinesChanged();
    void elideChanged();
    void emojiFamilyChanged();
    void truncatedChanged();

protected:
    void paintItem(QPainter *painter) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void relayout();
    void prepare(QTextLayout &layout, const QString &text) const;
    qreal singleLineWidth(const QString &text) const;
    QString elided(const QString &text, qreal width) const;

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    int m_maxLines = 0;
    bool m_elide = false;
    QString m_emojiFamily;
    bool m_truncated = false;
    QStringList m_lines;
};
