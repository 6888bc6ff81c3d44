import QtQuick
import Tavrix.Widgets

// Switches its content with a fade-through: the old content fades out over the first 30 % of
// the switch, then the new one fades in and grows from 92 %. Content is aligned centre-left
// unless `alignment` says otherwise, inside `margins`.
ChildSwitcher {
    id: root

    slot: Component {
        SwitcherSlot {
            id: box

            holder: content
            anchors.fill: parent
            implicitWidth: content.implicitWidth + box.switcher.leftMargin + box.switcher.rightMargin
            implicitHeight: content.implicitHeight + box.switcher.topMargin + box.switcher.bottomMargin
            onLeave: leaveRun.start()

            SwitcherHolder {
                id: content

                frame: box
                opacity: box.entering ? 0 : 1
                scale: box.entering ? 0.92 : 1
            }

            Component.onCompleted: if (entering) enterRun.start()

            SequentialAnimation {
                id: enterRun

                PauseAnimation { duration: Motion.switcher * 0.3 }
                ParallelAnimation {
                    NumberAnimation {
                        target: content; property: "opacity"; to: 1
                        duration: Motion.switcher * 0.7
                        easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.decelerate
                    }
                    NumberAnimation {
                        target: content; property: "scale"; to: 1
                        duration: Motion.switcher * 0.7
                        easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.decelerate
                    }
                }
            }
            SequentialAnimation {
                id: leaveRun

                NumberAnimation {
                    target: content; property: "opacity"; to: 0
                    duration: Motion.switcher * 0.3
                    easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.accelerate
                }
                PauseAnimation { duration: Motion.switcher * 0.7 }
                ScriptAction { script: box.destroy() }
            }
        }
    }
}
