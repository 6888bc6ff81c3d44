import QtQuick
import Tavrix.Widgets

// Scroll physics of the long lists: no overscroll, and when the content shrinks while the view
// is past its new end, the view jumps to the end at once instead of springing back.
QtObject {
    id: root

    required property Flickable flickable

    function settle() {
        const view = flickable
        if (!view || view.moving || view.dragging)
            return
        const end = view.originY + Math.max(0, view.contentHeight - view.height)
        if (view.contentY > end)
            view.contentY = end
        else if (view.contentY < view.originY)
            view.contentY = view.originY
    }

    readonly property Connections _watch: Connections {
        target: root.flickable

        function onContentHeightChanged() {
            root.settle()
        }
        function onHeightChanged() {
            root.settle()
        }
    }

    Component.onCompleted: {
        if (flickable)
            flickable.boundsBehavior = Flickable.StopAtBounds
    }
}
