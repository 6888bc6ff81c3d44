import QtQuick
import Tavrix.Widgets

// Holds the content of a wrapper component: every child fills the slot, and the slot's
// implicit size is that of its first child.
Item {
    id: slot

    implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
    implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i)
            children[i].anchors.fill = slot
    }
}
