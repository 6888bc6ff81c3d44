import QtQuick
import Tavrix.Widgets

// Switches its content with a fade-through: the old content fades out over the first 30 % of
// the switch, then the new one fades in and grows from 92 %. Content is aligned centre-left
// unless `alignment` says otherwise, inside `margins`.
ChildSwitcher {
    id: root

    property int alignment: Qt.AlignLeft | Qt.AlignVCenter
    property real leftMargin: 0
    property real topMargin: 0
    property real rightMargin: 0
    property real bottomMargin: 0

    slot: Component {
        Item {
            id: box

            property bool entering: false
            readonly property Item holder: holder

            function leave() {
                leaveRun.start()
            }

            anchors.fill: parent
            implicitWidth: holder.implicitWidth + root.leftMargin + root.rightMargin
            implicitHeight: holder.implicitHeight + root.topMargin + root.bottomMargin

            Item {
                id: holder

                readonly property Item child: children.length > 0 ? children[0] : null
                readonly property real freeWidth: box.width - root.leftMargin - root.rightMargin - width
                readonly property real freeHeight: box.height - root.topMargin - root.bottomMargin - height

                implicitWidth: child ? child.implicitWidth : 0
                implicitHeight: child ? child.implicitHeight : 0
                width: child ? child.width : 0
                height: child ? child.height : 0
                x: root.leftMargin + (root.alignment & Qt.AlignRight ? freeWidth
                                      : root.alignment & Qt.AlignHCenter ? freeWidth / 2 : 0)
                y: root.topMargin + (root.alignment & Qt.AlignBottom ? freeHeight
                                     : root.alignment & Qt.AlignTop ? 0 : freeHeight / 2)
                opacity: box.entering ? 0 : 1
                scale: box.entering ? 0.92 : 1
            }

            Component.onCompleted: if (entering) enterRun.start()

            SequentialAnimation {
                id: enterRun

                PauseAnimation { duration: Motion.switcher * 0.3 }
                ParallelAnimation {
                    NumberAnimation {
                        target: holder; property: "opacity"; to: 1
                        duration: Motion.switcher * 0.7
                        easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.decelerate
                    }
                    NumberAnimation {
                        target: holder; property: "scale"; to: 1
                        duration: Motion.switcher * 0.7
                        easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.decelerate
                    }
                }
            }
            SequentialAnimation {
                id: leaveRun

                NumberAnimation {
                    target: holder; property: "opacity"; to: 0
                    duration: Motion.switcher * 0.3
                    easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.accelerate
                }
                PauseAnimation { duration: Motion.switcher * 0.7 }
                ScriptAction { script: box.destroy() }
            }
        }
    }
}
