#pragma once

#include "widgets/painted_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The soft shadow around a raised rounded surface, painted once into a texture: it fills the
// item, whose rectangle shrunk by `blur` on every side is the surface casting it (corner
// radius `cornerRadius`). It fades from `color` at the surface's edge to nothing `blur` pixels
// out. Unlike a blur effect it needs no shader, so it draws the same on every renderer.
class SoftShadow : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(
        qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(int blur READ blur WRITE setBlur NOTIFY blurChanged)

public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    int blur() const { return m_blur; }
    void setBlur(int blur);

signals:
    void colorChanged();
    void cornerRadiusChanged();
    void blurChanged();

protected:
    void paintItem(QPainter *painter) override;

private:
    QColor m_color = QColor(0, 0, 0, 46);
    qreal m_cornerRadius = 0;
    int m_blur = 12;
};
