#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>
#include <vector>

class FrameTicker;
class GridItem;
class QQuickItem;

// The state of the editable grid (SuperGrid.qml): the displayed items and the committed list
// its user reads, the drag with its debounced hover and animated re-packing preview, the drop,
// deletions and additions. Positions are those of the grid item, pointer positions are scene
// positions. The preview never changes the grid's layout: sizes and places are measured when a
// drag or a deletion starts and items are moved by displacements of their slots' content.
//
// Deletions and additions wait for a running drag, drop or deletion to finish and then run in
// order, so every deletion that was started is carried out and reported.
class SuperGridState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The grid that lays out one slot per displayed item.
    Q_PROPERTY(QQuickItem *grid READ grid WRITE setGrid NOTIFY gridChanged)
    Q_PROPERTY(qreal mainAxisSpacing MEMBER m_mainAxisSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal crossAxisSpacing MEMBER m_crossAxisSpacing NOTIFY spacingChanged)
    Q_PROPERTY(QVariantList displayed READ displayed NOTIFY displayedChanged)
    // One entry { item, state } per displayed item: a slot needs nothing from outside.
    Q_PROPERTY(QVariantList slotModel READ slotModel NOTIFY displayedChanged)
    // The shake angle in radians before each item's own amplitude; all items swing together.
    Q_PROPERTY(qreal shakeAngle MEMBER m_shakeAngle NOTIFY shakeAngleChanged)
    // The committed list: what the user reads when `updated` is emitted.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int dragIndex READ dragIndex NOTIFY dragChanged)
    Q_PROPERTY(GridItem *dragItem READ dragItem NOTIFY dragChanged)
    Q_PROPERTY(QSizeF dragSize READ dragSize NOTIFY dragChanged)
    Q_PROPERTY(bool dropping READ dropping NOTIFY droppingChanged)
    // Top-left corner of the dragged item's floating copy, in the grid.
    Q_PROPERTY(QPointF floatingPosition READ floatingPosition NOTIFY floatingPositionChanged)

public:
    explicit SuperGridState(QObject *parent = nullptr);
    ~SuperGridState() override;

    QQuickItem *grid() const { return m_grid; }
    void setGrid(QQuickItem *grid);
    QVariantList displayed() const;
    QVariantList items() const;
    QVariantList slotModel() const;
    // The lists as items (tests).
    const QList<GridItem *> &displayedItems() const { return m_displayed; }
    const QList<GridItem *> &committedItems() const { return m_items; }
    int dragIndex() const { return m_dragIndex; }
    GridItem *dragItem() const;
    QSizeF dragSize() const { return m_dragSize; }
    bool dropping() const { return m_dropping; }
    QPointF floatingPosition() const { return m_floating; }

    // The items to edit (a QML list or array of GridItems); reported at once.
    Q_INVOKABLE void setInitialItems(const QVariant &items);
    // Appends an item (after a running operation).
    Q_INVOKABLE void handleAdd(GridItem *item);
    // A slot reports itself when it is built: `slot` is the grid's child for the item at
    // `index`, `content` what moves by the item's displacement. The slot has a real property
    // "deleteProgress": -1, or 0..1 while the item shrinks and fades out.
    Q_INVOKABLE void registerSlot(int index, QQuickItem *slot, QQuickItem *content);
    // The pointer on an item's slot: a drag starts at the first move while pressed.
    Q_INVOKABLE void press(int index, QPointF scenePos);
    Q_INVOKABLE void move(QPointF scenePos);
    Q_INVOKABLE void release(QPointF scenePos);
    Q_INVOKABLE void cancel();
    // The item's delete badge was pressed: it shrinks and fades out, then it is removed.
    Q_INVOKABLE void remove(GridItem *item);

    // The preview order and the dragged item's position in it (tests).
    const std::vector<int> &order() const { return m_order; }
    int targetIndex() const { return m_targetIndex; }

signals:
    void gridChanged();
    void spacingChanged();
    void shakeAngleChanged();
    void displayedChanged();
    void itemsChanged();
    void dragChanged();
    void droppingChanged();
    void floatingPositionChanged();
    // The item list changed (creation, addition, deletion, drop); `items` holds it.
    void updated();

private:
    struct Operation {
        enum class Kind { add, remove } kind;
        QPointer<GridItem> item;
    };

    void setDisplayed(const QList<GridItem *> &items);
    void reset();
    void measure();
    void startDrag(int index);
    void updateFloating();
    void updateHover();
    void handleWill(int hovered);
    void repack(std::function<void()> done);
    void applyDisplacements();
    void drop();
    void finishDrop(const QList<GridItem *> &next);
    void processQueue();
    void showDeleteProgress(GridItem *item);
    void autoScroll();
    QQuickItem *enclosingFlickable() const;
    bool idle() const;

    QPointer<QQuickItem> m_grid;
    qreal m_mainAxisSpacing = 0;
    qreal m_crossAxisSpacing = 0;
    qreal m_shakeAngle = 0;
    QList<GridItem *> m_displayed;
    QList<GridItem *> m_items;
    std::vector<int> m_order;
    QList<QPointer<QQuickItem>> m_slots;
    QList<QPointer<QQuickItem>> m_contents;

    // Measured at the start of a drag or deletion, by item index.
    std::vector<QSizeF> m_sizes;
    std::vector<QPointF> m_offsets;
    QSizeF m_containerSize;

    int m_dragIndex = -1;
    QSizeF m_dragSize;
    int m_targetIndex = -1;
    QPointF m_targetOffset;
    QRectF m_dragRect; // scene; follows the pointer's vertical movement, drives auto-scrolling

    // Displacements by item index: where the running re-packing started, where it ends and
    // where it is now.
    std::vector<QPointF> m_from;
    std::vector<QPointF> m_to;
    std::vector<QPointF> m_current;
    QPointer<FrameTicker> m_repackTicker;
    std::function<void()> m_repackDone;

    bool m_dropping = false;
    QPointF m_floating;
    QPointF m_dropFrom;
    QPointer<FrameTicker> m_dropTicker;

    int m_pressIndex = -1;
    QPointF m_pressScene;
    QPointF m_startScene; // the dragged item's top-left corner when the drag started
    QPointF m_lastScene;
    int m_hovered = -1;
    int m_pendingHover = -1;
    QTimer m_hoverTimer;
    QTimer m_autoScrollTimer;

    bool m_deleting = false; // a deletion's re-packing runs
    std::deque<Operation> m_queue;
    QHash<GridItem *, QPointer<FrameTicker>> m_fading;
    QHash<GridItem *, qreal> m_deleteProgress;
};
