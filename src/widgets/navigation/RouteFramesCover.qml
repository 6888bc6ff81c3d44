import QtQuick

// The routes a modal lies over (a dialog under a question), as they were, while the modal hides
// them: the stills taken of them just before they were hidden (see OverlayHost), under
// everything the modal draws, as they lay under it.
Repeater {
    id: covers

    // The RouteFrame that made it (untyped: naming the type here would make the two files depend
    // on each other).
    required property var frame

    model: covers.frame.framesBelow

    Image {
        id: cover

        required property var modelData

        objectName: "frameCover"
        z: -5
        // Made in the frame, which lies over the whole window as the routes below do.
        width: cover.parent ? cover.parent.width : 0
        height: cover.parent ? cover.parent.height : 0
        visible: cover.modelData.modalAbove && cover.modelData.snapshot !== ""
        // Taken up as the still is handed over (see OverlayHost), kept while the address stays.
        source: cover.modelData.snapshot
        smooth: false
        Accessible.ignored: true
    }
}
