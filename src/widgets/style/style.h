#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Colour, text-style and layout helpers for QML; the arithmetic is in ColorOps and WidgetMath.
class Style : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVector3D lumaWeights READ lumaWeights CONSTANT)
    Q_PROPERTY(qreal lumaOffset READ lumaOffset CONSTANT)
    Q_PROPERTY(
        int pressAndHoldInterval READ pressAndHoldInterval NOTIFY pressAndHoldIntervalChanged)

public:
    explicit Style(QObject *parent = nullptr);
    static Style *create(QQmlEngine *, QJSEngine *);

    // The colour with the alpha byte of a named opacity (0, 10, 15, 30, 38, 60 or 80).
    Q_INVOKABLE static QColor opacity(const QColor &color, int percent);
    Q_INVOKABLE static QColor darken(const QColor &color);
    Q_INVOKABLE static QColor blendDarken(const QColor &color, bool darkTheme, qreal t);
    Q_INVOKABLE static QString hex(const QColor &color);
    // The parts that are not empty, one space apart: what a reader hears of a control that
    // shows several texts.
    Q_INVOKABLE static QString joined(const QStringList &parts);

    Q_INVOKABLE static QFont toBold(const QFont &font);
    Q_INVOKABLE static QFont adjustSize(const QFont &font, int delta);

    // {left, top, right, bottom} of a snack bar in a view of the given width.
    Q_INVOKABLE static QVariantMap snackBarMargins(qreal viewWidth);

    // Usage of a subscription record (anything with upload, download and total).
    Q_INVOKABLE static bool usageVisible(const QVariant &info);
    Q_INVOKABLE static qreal usageProgress(const QVariant &info);

    // Whether an item is a text the tooltip text can measure (a Text or an EmojiText).
    Q_INVOKABLE static bool isTextItem(QObject *item);
    // The text of such an item; empty for anything else.
    Q_INVOKABLE static QString textOf(QObject *item);

    // How far below `number` line heights of `font` a plain Text must put line `number` of
    // `text` (wrapped at `width`, anywhere when a word does not fit), its lines set one line of
    // `font` high, for the line's glyphs to sit where an EmojiText puts them: one ascent of
    // `font` below the line's top. A Text puts a line's glyphs on the line's bottom by their
    // own descent, and the fonts that stand in for missing glyphs (Chinese) have taller
    // ascents and descents than `font`. Use it from the Text's `lineLaidOut`.
    Q_INVOKABLE qreal lineShift(const QString &text, const QFont &font, qreal width,
                                int number) const;

    // The platform's press-and-hold time in milliseconds.
    static int pressAndHoldInterval();

    // The grey-out filter as shader inputs: luma weights and the lift on a 0..1 scale.
    static QVector3D lumaWeights();
    static qreal lumaOffset();

signals:
    void pressAndHoldIntervalChanged();

private:
    // The shifts of the last text asked about: a Text asks once for each of its lines.
    struct LineShifts {
        QString text;
        QFont font;
        qreal width = -1;
        QList<qreal> shifts;
    };
    mutable LineShifts m_lineShifts;
};
