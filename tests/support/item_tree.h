#pragma once

#include <QAnyStringView>
#include <QList>
#include <QQuickItem>

// Every item of the visual tree under `root`, `root` first, then each child's subtree in
// order. The visual tree also holds the items of repeaters, loaders and views. Filter the list
// with isVisible() for what is on screen: an item is visible only while its parents are.
//
//   const QList<QQuickItem *> items = itemTree(screen.window()->contentItem());
//   const auto cards = std::count_if(items.cbegin(), items.cend(), [](QQuickItem *item) {
//       return item->objectName() == QLatin1String("proxyCard");
//   });
inline QList<QQuickItem *> itemTree(QQuickItem *root)
{
    QList<QQuickItem *> items;
    if (!root)
        return items;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        items << item;
        const QList<QQuickItem *> children = item->childItems();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending << *child;
    }
    return items;
}

// The items of the tree under `root` with this objectName, in tree order.
inline QList<QQuickItem *> itemsNamed(QQuickItem *root, QAnyStringView name)
{
    QList<QQuickItem *> named;
    for (QQuickItem *item : itemTree(root)) {
        if (QAnyStringView::compare(item->objectName(), name) == 0)
            named << item;
    }
    return named;
}

// `item` itself or the first item under it, in tree order, that takes typed text (a text field's
// or text area's own input); null when there is none.
inline QQuickItem *textInputIn(QQuickItem *item)
{
    for (QQuickItem *candidate : itemTree(item)) {
        if (candidate->inherits("QQuickTextInput") || candidate->inherits("QQuickTextEdit"))
            return candidate;
    }
    return nullptr;
}
