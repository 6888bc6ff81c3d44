import QtQuick
import Tavrix.Widgets

// The moving surface of an OpenContainer's route, over the whole navigator: it grows from the
// closed view's rectangle to the full area along the route's progress and shrinks back when
// the route closes, the closed view inside it at the size it had in place and the page at the
// full size, both scaled to the surface's width.
Item {
    id: root

    objectName: "containerRoute"

    // Where the closed view lives in the page below.
    property ClosedViewHolder holder: null
    property Component openView: null
    property ThemeColors colors: Theme.colors
    // The surface's colour at the closed and at the open end: the theme's surface colour.
    property color closedColor: colors.surface
    property color openColor: colors.surface
    // Set by the overlay host.
    property real routeProgress: 0
    property bool routeClosing: false
    // The closed view's rectangle (measured when opening and again when closing) and the
    // full area.
    property rect beginRect: Qt.rect(0, 0, 0, 0)
    readonly property rect endRect: Qt.rect(0, 0, width, height)
    readonly property rect currentRect: transform.rectAt(beginRect, endRect,
                                                         transform.curved(routeProgress))
    readonly property alias motion: transform
    readonly property Item page: pageLoader.item as Item

    signal done(var value)

    function measure() {
        if (!holder)
            return
        beginRect = holder.rectIn(root)
        holder.takeOut(closedSlot)
    }

    Component.onCompleted: measure()
    Component.onDestruction: {
        // The route went before its motion ended: show the closed view again after the frame.
        if (holder && (holder.away || transform.status !== ContainerTransform.Dismissed))
            holder.putBack(false)
    }

    ContainerTransform {
        id: transform

        status: !root.routeClosing ? (root.routeProgress >= 1 ? ContainerTransform.Completed
                                                             : ContainerTransform.Forward)
                : root.routeProgress <= 0 ? ContainerTransform.Dismissed
                : ContainerTransform.Reverse
        onStatusChanged: {
            if (!root.holder)
                return
            if (status === ContainerTransform.Completed)
                root.holder.putBack(true)
            else if (status === ContainerTransform.Dismissed)
                root.holder.putBack(false)
        }
    }
    // Closing: the closed view is measured again once the page below has had a frame to lay
    // out, then travels back in the surface.
    onRouteClosingChanged: if (routeClosing) remeasure.start()
    Timer {
        id: remeasure

        interval: 0
        onTriggered: if (transform.status === ContainerTransform.Reverse) root.measure()
    }

    Rectangle {
        id: box

        objectName: "containerSurface"
        x: root.currentRect.x
        y: root.currentRect.y
        width: root.currentRect.width
        height: root.currentRect.height
        clip: true
        readonly property real blend: transform.colorBlend(root.routeProgress)
        color: Qt.rgba(root.closedColor.r + (root.openColor.r - root.closedColor.r) * blend,
                       root.closedColor.g + (root.openColor.g - root.closedColor.g) * blend,
                       root.closedColor.b + (root.openColor.b - root.closedColor.b) * blend,
                       root.closedColor.a + (root.openColor.a - root.closedColor.a) * blend)

        Item {
            id: closedSlot

            objectName: "closedSlot"
            width: root.beginRect.width
            height: root.beginRect.height
            transformOrigin: Item.TopLeft
            scale: width > 0 ? box.width / width : 1
            opacity: transform.closedOpacity(root.routeProgress)
        }
        Item {
            objectName: "openSlot"
            width: root.endRect.width
            height: root.endRect.height
            transformOrigin: Item.TopLeft
            scale: width > 0 ? box.width / width : 1
            opacity: transform.openOpacity(root.routeProgress)

            Loader {
                id: pageLoader

                anchors.fill: parent
                sourceComponent: root.openView
            }
        }
    }
    Connections {
        target: root.page
        ignoreUnknownSignals: true

        function onDone(value) {
            root.done(value)
        }
    }
}
