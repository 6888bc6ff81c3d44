import QtQuick
import Tavrix.Widgets

// The area under a route's view. A click on the view itself does not reach the barrier. A
// bottom sheet follows a drag down on whatever part of it does not take the press itself (its
// handle, its bar) and closes when let go past half its height or flung down.
MouseArea {
    id: area

    // Whether the view is a bottom sheet, which follows a drag; whether its route is closing.
    required property bool sheet
    required property bool closing
    // The route of the sheet and the navigator that holds it: a sheet let go past where it
    // closes asks the navigator to pop its route (its guards may refuse).
    required property Navigator navigator
    required property Route route
    // How far the sheet has been dragged down from its place.
    property real dragOffset: 0

    property real startY: 0
    property real lastY: 0
    property real lastTime: 0
    property real velocity: 0

    objectName: "sheetDragArea"
    anchors.fill: parent
    // Dragging is the pointer's way to close; a reader closes through the barrier.
    Accessible.ignored: true
    acceptedButtons: Qt.AllButtons
    preventStealing: sheet

    function windowY(mouse) {
        return mapToItem(null, mouse.x, mouse.y).y
    }
    onPressed: mouse => {
        if (!sheet || closing)
            return
        snapBack.stop()
        startY = windowY(mouse) - dragOffset
        lastY = windowY(mouse)
        lastTime = Date.now()
        velocity = 0
    }
    onPositionChanged: mouse => {
        if (!sheet || closing || !pressed)
            return
        const y = windowY(mouse)
        const now = Date.now()
        if (now > lastTime)
            velocity = (y - lastY) * 1000 / (now - lastTime)
        lastY = y
        lastTime = now
        dragOffset = Math.max(0, y - startY)
    }
    onReleased: {
        if (!sheet || closing || dragOffset === 0)
            return
        // A pointer that rested before it let go does not fling.
        const flung = Date.now() - lastTime > 100 ? 0 : velocity
        if (!OverlayLayout.bottomSheetDragCloses(dragOffset, area.height, flung)
                || !area.navigator.maybePop(area.route))
            snapBack.start()
    }
    onCanceled: if (sheet && !closing) snapBack.start()

    NumberAnimation {
        id: snapBack

        target: area
        property: "dragOffset"
        to: 0
        duration: Motion.bottomSheetEnter
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Motion.decelerate
    }
}
