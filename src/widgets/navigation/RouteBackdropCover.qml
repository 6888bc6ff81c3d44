import QtQuick

// The page below a modal as it was, while the modal hides it and no blur draws it: the still
// taken of it just before it was hidden (see OverlayHost).
Image {
    id: cover

    // The RouteFrame that made it (untyped: naming the type here would make the two files depend
    // on each other).
    required property var frame
    readonly property string snapshot: cover.frame.backdrop === null ? ""
        : cover.frame.parent && cover.frame.backdrop === cover.frame.parent.backdrop
          ? cover.frame.parent.backdropSnapshot : cover.frame.backdrop.snapshot
    readonly property bool wanted: cover.frame.hidesBelow && !cover.frame.blurs
                                   && cover.snapshot !== ""
    readonly property point at: wanted && cover.frame.width > 0 && cover.frame.height > 0
                                ? cover.frame.backdrop.mapToItem(null, 0, 0)
                                : Qt.point(0, 0)

    objectName: "backdropCover"
    z: -4
    visible: wanted
    x: at.x
    y: at.y
    width: wanted ? cover.frame.backdrop.width : 0
    height: wanted ? cover.frame.backdrop.height : 0
    // Taken up as the still is handed over (see OverlayHost), kept while the address stays.
    source: cover.snapshot
    smooth: false
    Accessible.ignored: true
}
