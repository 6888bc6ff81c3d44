import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// A page stack whose transitions follow the window width: up to 600 wide a new page slides in
// from the trailing edge over the old one (which drifts a third of its width away) with a faint
// shadow along its edge, 500 ms each way; wider, the new page fades in and out, 200 ms.
StackView {
    id: root

    property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool sliding: windowWidth <= 600
    property ThemeColors colors: Theme.colors
    // 0..1: the shadow shows from 0.5 on.
    property real shadowProgress: 0
    readonly property real direction: LayoutMirroring.enabled ? -1 : 1

    // Pushes a page (a Component or URL) with its properties; the page gets its edge shadow.
    function pushPage(page, properties) {
        const item = root.push(page, properties || {})
        if (item)
            shadowComponent.createObject(item, { page: item })
        return item
    }

    Component {
        id: shadowComponent

        EdgeShadow {
            required property Item page

            z: -1
            width: page.width
            height: page.height
            x: root.direction > 0 ? -width : page.width
            pageOnLeft: root.direction < 0
            visible: root.sliding && root.shadowProgress >= 0.5
                     && (page.StackView.status === StackView.Activating
                         || page.StackView.status === StackView.Deactivating)
            colors: [Qt.rgba(root.colors.inverseSurface.r, root.colors.inverseSurface.g,
                             root.colors.inverseSurface.b, 0.02), Qt.rgba(0, 0, 0, 0)]
        }
    }

    pushEnter: sliding ? slideEnter : fadeEnter
    pushExit: sliding ? slideExit : holdStill
    popEnter: sliding ? slideBack : holdStill
    popExit: sliding ? slideAway : fadeExit

    Transition {
        id: slideEnter

        ParallelAnimation {
            XAnimator {
                from: root.direction * root.width; to: 0; duration: Motion.pageSlide
                easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastInSlowOut
            }
            NumberAnimation {
                target: root; property: "shadowProgress"; from: 0; to: 1; duration: Motion.pageSlide
                easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.linearToEaseOut
            }
        }
    }
    Transition {
        id: slideExit

        XAnimator {
            from: 0; to: -root.direction * root.width / 3; duration: Motion.pageSlide
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.linearToEaseOut
        }
    }
    Transition {
        id: slideBack

        XAnimator {
            from: -root.direction * root.width / 3; to: 0; duration: Motion.pageSlide
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.linearToEaseOut
        }
    }
    Transition {
        id: slideAway

        ParallelAnimation {
            XAnimator {
                from: 0; to: root.direction * root.width; duration: Motion.pageSlide
                easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastInSlowOut
            }
            NumberAnimation {
                target: root; property: "shadowProgress"; from: 1; to: 0; duration: Motion.pageSlide
                easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeInToLinear
            }
        }
    }
    Transition {
        id: fadeEnter

        OpacityAnimator { from: 0; to: 1; duration: Motion.pageFade }
    }
    Transition {
        id: fadeExit

        OpacityAnimator { from: 1; to: 0; duration: Motion.pageFade }
    }
    // The page underneath stays in view while the page above fades.
    Transition {
        id: holdStill

        PauseAnimation { duration: Motion.pageFade }
    }
}
