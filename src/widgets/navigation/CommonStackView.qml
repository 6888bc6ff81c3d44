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

    // Pages pushed for a navigator request, by page item: the companion that answers it.
    property var _requests: new Map()

    // Pushes a page (a Component or URL) with its properties. A page pushed for a request of
    // the AppNavigator (`requestId` from its pageRequested signal) answers that request once it
    // has left the stack: with the value given to popPage, or with nothing when it went
    // another way.
    function pushPage(page, properties, requestId) {
        const item = root.push(page, properties || {})
        if (item) {
            const shadow = companion.createObject(item, { stack: root, page: item,
                                                         requestId: requestId || 0 })
            if (requestId)
                _requests.set(item, shadow)
        }
        return item
    }

    // Pops the top page, handing `value` to the request it was pushed for.
    function popPage(value) {
        const request = _requests.get(root.currentItem)
        if (request)
            request.result = value
        return root.pop()
    }

    // Each pushed page carries its edge shadow and the answer to its request.
    Component {
        id: companion

        EdgeShadow {
            id: shadow

            required property CommonStackView stack
            required property Item page
            required property int requestId
            property var result
            readonly property int stackIndex: page.StackView.index
            property bool _reported: false

            onStackIndexChanged: {
                if (stackIndex >= 0 || _reported || requestId === 0)
                    return
                _reported = true
                shadow.stack._requests.delete(page)
                AppNavigator.finish(requestId, result)
            }

            z: -1
            width: shadow.page.width
            height: shadow.page.height
            x: shadow.stack.direction > 0 ? -width : shadow.page.width
            pageOnLeft: shadow.stack.direction < 0
            visible: shadow.stack.sliding && shadow.stack.shadowProgress >= 0.5
                     && (shadow.page.StackView.status === StackView.Activating
                         || shadow.page.StackView.status === StackView.Deactivating)
            colors: [Qt.rgba(shadow.stack.colors.inverseSurface.r, shadow.stack.colors.inverseSurface.g,
                             shadow.stack.colors.inverseSurface.b, 0.02), Qt.rgba(0, 0, 0, 0)]
        }
    }

    pushEnter: sliding ? slideEnter : fadeEnter
    pushExit: sliding ? slideExit : holdStill
    popEnter: sliding ? slideBack : holdStill
    popExit: sliding ? slideAway : fadeExit

    Transition {
        id: slideEnter

        ParallelAnimation {
            NumberAnimation {
                property: "x"
                from: root.direction * root.width
                to: 0
                duration: Motion.pageSlide
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.fastInSlowOut
            }
            NumberAnimation {
                target: root
                property: "shadowProgress"
                from: 0
                to: 1
                duration: Motion.pageSlide
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.linearToEaseOut
            }
        }
    }
    Transition {
        id: slideExit

        NumberAnimation {
            property: "x"
            from: 0
            to: -root.direction * root.width / 3
            duration: Motion.pageSlide
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.linearToEaseOut
        }
    }
    Transition {
        id: slideBack

        NumberAnimation {
            property: "x"
            from: -root.direction * root.width / 3
            to: 0
            duration: Motion.pageSlide
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.linearToEaseOut
        }
    }
    Transition {
        id: slideAway

        ParallelAnimation {
            NumberAnimation {
                property: "x"
                from: 0
                to: root.direction * root.width
                duration: Motion.pageSlide
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.fastInSlowOut
            }
            NumberAnimation {
                target: root
                property: "shadowProgress"
                from: 1
                to: 0
                duration: Motion.pageSlide
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.easeInToLinear
            }
        }
    }
    Transition {
        id: fadeEnter

        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.pageFade }
    }
    Transition {
        id: fadeExit

        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.pageFade }
    }
    // The page underneath stays in view while the page above fades.
    Transition {
        id: holdStill

        PauseAnimation { duration: Motion.pageFade }
    }
}
