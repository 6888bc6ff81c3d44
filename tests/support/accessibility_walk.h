#pragma once

#include <QAccessible>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

// What a screen reader is given of a window: the accessibility tree through Qt's QAccessible
// interfaces, as the platform bridge (AT-SPI, VoiceOver) reads it. A hidden item, and all
// under it, is not read. Call QAccessible::setActive(true) before the window's QML loads, as
// the bridge does, so that the controls set up their accessibility as they do for a reader.
struct AccessibleNode {
    QAccessibleInterface *iface = nullptr;
    QObject *object = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QAccessible::State state;
    // The role of the node above it.
    QAccessible::Role parentRole = QAccessible::NoRole;
    // Roles and names from the window down, for messages.
    QString path;

    QQuickItem *item() const { return qobject_cast<QQuickItem *>(object); }

    // Accepts a press, a check or the focus: what a user acts on.
    bool interactive() const
    {
        if (state.disabled || state.invisible)
            return false;
        // Text is read, not acted on (a row that only shows a text keeps its press handler).
        if (role == QAccessible::StaticText)
            return false;
        // A scroll bar follows its view; readers do not act on it.
        if (role == QAccessible::ScrollBar)
            return false;
        // The text field of a combo box is the box's own, named by it.
        if (parentRole == QAccessible::ComboBox)
            return false;
        if (state.checkable)
            return true;
        if (QAccessibleActionInterface *actions = iface->actionInterface()) {
            for (const QString &action : actions->actionNames()) {
                if (action != QAccessibleActionInterface::setFocusAction())
                    return true;
            }
        }
        return state.focusable && role != QAccessible::Client && role != QAccessible::Pane;
    }
};

inline QString accessibleRoleName(QAccessible::Role role)
{
    return QString::number(int(role), 16);
}

// The shown nodes of the tree under `window`, depth first.
inline QList<AccessibleNode> accessibleTree(QQuickWindow *window)
{
    // A platform without a bridge (offscreen) never reports accessibility as active, so the
    // controls made since the last call have not set up their role and name yet: tell them,
    // as a bridge coming up does. Without this, a control that names nothing of its own is
    // left out of the tree instead of being read unnamed.
    QAccessible::setActive(true);
    QList<AccessibleNode> nodes;
    const auto visit = [&nodes](const auto &self, QAccessibleInterface *iface, const QString &path,
                                QAccessible::Role parentRole, int depth) -> void {
        if (!iface || !iface->isValid() || depth > 200)
            return;
        AccessibleNode node;
        node.iface = iface;
        node.parentRole = parentRole;
        node.object = iface->object();
        node.role = iface->role();
        node.name = iface->text(QAccessible::Name);
        // A bridge that is up while a button is made names it after its text; one that comes
        // up later, as here, only once the text changes.
        if (node.name.isEmpty() && node.object && node.object->inherits("QQuickAbstractButton"))
            node.name = node.object->property("text").toString();
        node.state = iface->state();
        if (node.state.invisible)
            return;
        node.path = path + QStringLiteral(" / ") + accessibleRoleName(node.role) +
                    QLatin1Char(' ') + (node.name.isEmpty() ? QStringLiteral("\"\"") : node.name);
        if (node.item()) {
            // The QML type, for finding the item in the sources.
            QString type = QString::fromLatin1(node.item()->metaObject()->className());
            if (const qsizetype at = type.indexOf(QLatin1String("_QML")); at > 0)
                type.truncate(at);
            node.path += QStringLiteral(" <") + type + QLatin1Char('>');
            if (!node.item()->objectName().isEmpty())
                node.path += QStringLiteral(" #") + node.item()->objectName();
        }
        nodes << node;
        for (int i = 0; i < iface->childCount(); ++i)
            self(self, iface->child(i), node.path, node.role, depth + 1);
    };
    visit(visit, QAccessible::queryAccessibleInterface(window), QString(), QAccessible::NoRole, 0);
    return nodes;
}

// The interactive nodes without a role or a name, and the entries of lists without a name (a
// reader offers them as items even when a tap does nothing), as messages.
inline QStringList unnamedControls(const QList<AccessibleNode> &nodes)
{
    QStringList faults;
    for (const AccessibleNode &node : nodes) {
        if ((node.interactive() || node.role == QAccessible::ListItem) &&
            (node.role == QAccessible::NoRole || node.name.trimmed().isEmpty()))
            faults << QStringLiteral("unnamed: ") + node.path;
    }
    return faults;
}

// The nodes of items under `hidden` (a page below the top one, a closed overlay), as messages.
inline QStringList nodesUnder(const QList<AccessibleNode> &nodes, const QQuickItem *hidden)
{
    QStringList faults;
    for (const AccessibleNode &node : nodes) {
        const QQuickItem *item = node.item();
        if (item && hidden && (item == hidden || hidden->isAncestorOf(item)))
            faults << QStringLiteral("hidden but read: ") + node.path;
    }
    return faults;
}
