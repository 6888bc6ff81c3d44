#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One item of a Grid: how many columns it spans and how many cells high it is (0: as high as
// its content). Its visual children are its content: each is as wide as the item and, when
// the height follows the content, as high as its own implicit height.
class GridItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int crossAxisCellCount READ crossAxisCellCount WRITE setCrossAxisCellCount NOTIFY
                   crossAxisCellCountChanged)
    Q_PROPERTY(int mainAxisCellCount READ mainAxisCellCount WRITE setMainAxisCellCount NOTIFY
                   mainAxisCellCountChanged)
    // Not read by the layout: the editable grid shows a delete badge on such items.
    Q_PROPERTY(bool deletable READ deletable WRITE setDeletable NOTIFY deletableChanged)
    // What the item is called, for the controls that act on it (the delete badge's name).
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    explicit GridItem(QQuickItem *parent = nullptr);

    int crossAxisCellCount() const { return m_crossAxisCellCount; }
    void setCrossAxisCellCount(int count);
    int mainAxisCellCount() const { return m_mainAxisCellCount; }
    void setMainAxisCellCount(int count);
    bool deletable() const { return m_deletable; }
    void setDeletable(bool deletable);
    QString label() const { return m_label; }
    void setLabel(const QString &label);

    // Whether the height is a number of cells rather than the content's.
    bool hasFixedHeight() const { return m_mainAxisCellCount > 0; }

signals:
    void crossAxisCellCountChanged();
    void mainAxisCellCountChanged();
    void deletableChanged();
    void labelChanged();
    // Either span changed: the grid lays out again.
    void spansChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void layoutContent();

    int m_crossAxisCellCount = 1;
    int m_mainAxisCellCount = 0;
    bool m_deletable = false;
    QString m_label;
};
