import QtQuick

// The page below a modal as it was, while the modal hides it: the still taken of it just before
// it was hidden (see OverlayHost). Drawn as it is where no blur draws the page; a blur (this
// modal's or one above it) blurs it.
Image {
    id: cover

    // The RouteFrame that made it (untyped: naming the type here would make the two files depend
    // on each other).
    required property var frame
    readonly property string snapshot: cover.frame.backdrop === null ? ""
        : cover.frame.parent && cover.frame.backdrop === cover.frame.parent.backdrop
          ? cover.frame.parent.backdropSnapshot : cover.frame.backdrop.snapshot
    // A still of the page is there (a modal hides the page): it is what a blur blurs.
    readonly property bool taken: cover.snapshot !== ""
    // Shown in the page's place by the modal that hid the page, where no blur draws it.
    readonly property bool wanted: cover.frame.hidesBelow && cover.taken
    readonly property point at: taken && cover.frame.width > 0 && cover.frame.height > 0
                                ? cover.frame.backdrop.mapToItem(null, 0, 0)
                                : Qt.point(0, 0)

    objectName: "backdropCover"
    z: -4
    visible: wanted && !cover.frame.blurs
    x: at.x
    y: at.y
    width: taken ? cover.frame.backdrop.width : 0
    height: taken ? cover.frame.backdrop.height : 0
    // Taken up as the still is handed over (see OverlayHost), kept while the address stays.
    source: cover.snapshot
    smooth: false
    Accessible.ignored: true
}
