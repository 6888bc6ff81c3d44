#pragma once

#include "widgets/style/text_theme.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Heights of one line of text in the styles that size cards and rows, at the current text
// scale. Each height is measured once per text scale.
class Measure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Measure comes from Theme")
    Q_PROPERTY(qreal bodySmallHeight READ bodySmallHeight NOTIFY changed)
    Q_PROPERTY(qreal bodyMediumHeight READ bodyMediumHeight NOTIFY changed)
    Q_PROPERTY(qreal bodyLargeHeight READ bodyLargeHeight NOTIFY changed)
    Q_PROPERTY(qreal titleMediumHeight READ titleMediumHeight NOTIFY changed)
    Q_PROPERTY(qreal labelMediumHeight READ labelMediumHeight NOTIFY changed)
    Q_PROPERTY(qreal labelSmallHeight READ labelSmallHeight NOTIFY changed)

public:
    explicit Measure(TextTheme *textTheme, QObject *parent = nullptr);

    // Size of `text` laid out without a width limit (lines break only at line feeds), with
    // at most `maxLines` lines when it is above 0.
    Q_INVOKABLE QSizeF computeTextSize(const QString &text, const QFont &font,
                                       int maxLines = 0) const;

    qreal bodySmallHeight() const { return height(TextTheme::Style::bodySmall); }
    qreal bodyMediumHeight() const { return height(TextTheme::Style::bodyMedium); }
    qreal bodyLargeHeight() const { return height(TextTheme::Style::bodyLarge); }
    qreal titleMediumHeight() const { return height(TextTheme::Style::titleMedium); }
    qreal labelMediumHeight() const { return height(TextTheme::Style::labelMedium); }
    qreal labelSmallHeight() const { return height(TextTheme::Style::labelSmall); }

signals:
    void changed();

private:
    qreal height(TextTheme::Style style) const;

    QPointer<TextTheme> m_textTheme;
    mutable QHash<int, qreal> m_heights;
};
