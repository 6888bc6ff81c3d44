#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A staggered grid: the width is cut into `crossAxisCount` equal columns and each child is
// placed at the lowest free place for its span, leftmost first (see GridPlacement). A GridItem
// child gives its spans; any other child is one column wide and as high as its content. The
// grid is as high as its content; when it is given another height it clips its children.
class Grid : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        int crossAxisCount READ crossAxisCount WRITE setCrossAxisCount NOTIFY crossAxisCountChanged)
    Q_PROPERTY(qreal mainAxisSpacing READ mainAxisSpacing WRITE setMainAxisSpacing NOTIFY
                   mainAxisSpacingChanged)
    Q_PROPERTY(qreal crossAxisSpacing READ crossAxisSpacing WRITE setCrossAxisSpacing NOTIFY
                   crossAxisSpacingChanged)
    Q_PROPERTY(bool hasOverflow READ hasOverflow NOTIFY hasOverflowChanged)

public:
    explicit Grid(QQuickItem *parent = nullptr);

    int crossAxisCount() const { return m_crossAxisCount; }
    void setCrossAxisCount(int count);
    qreal mainAxisSpacing() const { return m_mainAxisSpacing; }
    void setMainAxisSpacing(qreal spacing);
    qreal crossAxisSpacing() const { return m_crossAxisSpacing; }
    void setCrossAxisSpacing(qreal spacing);
    bool hasOverflow() const { return m_hasOverflow; }

    // The children the grid places, in order.
    QList<QQuickItem *> gridChildren() const;
    // Lays out now instead of before the next frame; true when the children moved.
    Q_INVOKABLE void forceLayout();
    // Number of layouts so far (tests check that an unchanged value lays out nothing).
    int layoutCount() const { return m_layoutCount; }

signals:
    void crossAxisCountChanged();
    void mainAxisSpacingChanged();
    void crossAxisSpacingChanged();
    void hasOverflowChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void layout();
    // Set when the grid's height differs from its content's: the children are then clipped.
    void updateOverflow();

    int m_crossAxisCount = 1;
    qreal m_mainAxisSpacing = 0;
    qreal m_crossAxisSpacing = 0;
    bool m_hasOverflow = false;
    qreal m_naturalHeight = 0;
    int m_layoutCount = 0;
};
