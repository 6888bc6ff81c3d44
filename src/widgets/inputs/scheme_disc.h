#pragma once

#include "widgets/painted_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// A round preview of a colour scheme: the primary colour on the left half, the secondary at
// the top right and the tertiary at the bottom right.
class SchemeDisc : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor primary MEMBER m_primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary MEMBER m_secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary MEMBER m_tertiary NOTIFY colorsChanged)

public:
    explicit SchemeDisc(QQuickItem *parent = nullptr);

signals:
    void colorsChanged();

protected:
    void paintItem(QPainter *painter) override;

private:
    QColor m_primary;
    QColor m_secondary;
    QColor m_tertiary;
};
