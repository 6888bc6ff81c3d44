import QtQuick
import Tavrix.Widgets

// The expand chevron: points down when collapsed and turns half a turn to point up when
// expanded, from wherever it stands when the flag changes.
Icon {
    id: root

    property bool isExpand: false
    // 0 collapsed, 1 expanded; in between while turning.
    property real progress: 0

    name: "expand_more"
    rotation: 180 * Motion.transform(Motion.standard, progress)

    Component.onCompleted: progress = isExpand ? 1 : 0
    onIsExpandChanged: {
        turn.stop()
        turn.to = isExpand ? 1 : 0
        turn.duration = Motion.expand * Math.abs(turn.to - progress)
        turn.start()
    }

    NumberAnimation {
        id: turn

        target: root
        property: "progress"
    }
}
