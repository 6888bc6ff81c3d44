import QtQuick
import Tavrix.Pages

// The pages of the shell side by side in a strip that moves to the current page: it slides
// in the mobile layout when the setting asks for it and jumps otherwise, also when the set
// of pages changes (the window crossed 600).
Item {
    id: strip

    // The strip's position, in pages.
    property real position: HomeModel.pageIndex
    property bool _jumpOnly: false

    function _jump() {
        _jumpOnly = true
        position = Qt.binding(() => HomeModel.pageIndex)
        _jumpOnly = false
    }

    clip: true

    Behavior on position {
        enabled: HomeModel.mobile && HomeModel.animateToPage && !strip._jumpOnly

        NumberAnimation {
            duration: 300
            easing.type: Easing.OutCubic
        }
    }

    Connections {
        target: HomeModel

        function onRowsInserted() { strip._jump() }
        function onRowsRemoved() { strip._jump() }
    }

    // The pages one beside the other, moved so the strip's position is in view.
    Item {
        objectName: "track"
        x: -strip.position * strip.width
        width: strip.width * Math.max(1, HomeModel.count)
        height: strip.height

        Repeater {
            model: HomeModel

            PageSlot {}
        }
    }
}
