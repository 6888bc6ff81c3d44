import QtQuick
import Tavrix.Widgets

// The anchor of a popup: its content is the trigger (as a rule an icon button), and open()
// shows `popup` through the navigator next to it: the popup's top-right corner 48 right of
// and 8 above the trigger's top-left corner, moved by the open offset, kept inside the
// window. While open, the popup follows the trigger when the window resizes or the trigger
// moves, also when it moves with one of its ancestors (a scrolled list, a re-laid-out bar).
Item {
    id: root

    default property alias target: holder.data
    property Component popup: null
    readonly property bool isOpen: _route !== null
    property point _offset: Qt.point(0, 0)
    property Route _route: null

    // Reports the chosen row's index, or nothing when the popup was dismissed.
    signal closed(var value, bool hasValue)

    function open(offset) {
        _offset = offset !== undefined ? offset : Qt.point(0, 0)
        const route = Navigator.showPopup(popup, 0, 0)
        _route = route
        _updateAnchor()
        route.done.connect((value, hasValue) => {
            if (root._route === route)
                root._route = null
            root.closed(value, hasValue)
        })
    }

    function _updateAnchor() {
        if (!_route || !root.Window.window)
            return
        const at = root.mapToItem(null, 0, 0)
        _route.anchor = Qt.point(at.x + _offset.x, at.y + _offset.y)
    }

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        anchors.fill: parent
    }

    // The trigger moved (by itself or with an ancestor) or the window changed: re-anchor after
    // the current frame's work.
    MoveWatcher {
        objectName: "moveWatcher"
        item: root
        active: root.isOpen
        onMoved: reanchor.restart()
    }
    Connections {
        target: root.Window.window
        enabled: root.isOpen

        function onWidthChanged() { reanchor.restart() }
        function onHeightChanged() { reanchor.restart() }
    }
    Timer {
        id: reanchor

        interval: 0
        onTriggered: root._updateAnchor()
    }
}
