import QtQuick

// The routes a modal lies over (a dialog under a question), as they are, while the modal hides
// them: under everything the modal draws, as they lay under it. A layer draws its source though
// the source is hidden.
Repeater {
    id: covers

    // The RouteFrame that made it (untyped: naming the type here would make the two files depend
    // on each other).
    required property var frame

    model: covers.frame.framesBelow

    ShaderEffectSource {
        id: cover

        required property var modelData

        objectName: "frameCover"
        z: -5
        // Made in the frame, which lies over the whole window as the routes below do.
        width: cover.parent ? cover.parent.width : 0
        height: cover.parent ? cover.parent.height : 0
        sourceItem: cover.modelData
        live: true
        Accessible.ignored: true
    }
}
