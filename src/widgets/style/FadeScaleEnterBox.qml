import QtQuick
import Tavrix.Widgets

// Plays the fade-and-scale entrance once when it is created.
FadeScaleEnterTransition {
    id: root

    progress: 0

    Component.onCompleted: run.start()

    NumberAnimation {
        id: run

        target: root
        property: "progress"
        from: 0
        to: 1
        duration: Motion.enter
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Motion.easeInOut
    }
}
