import QtQuick

// The page below a modal as it is, while the modal hides it and no blur draws it. A layer
// draws its source though the source is hidden.
ShaderEffectSource {
    id: cover

    // The RouteFrame that made it (untyped: naming the type here would make the two files depend
    // on each other).
    required property var frame
    readonly property bool wanted: cover.frame.hidesBelow && !cover.frame.blurs
                                   && cover.frame.backdrop !== null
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
    sourceItem: wanted ? cover.frame.backdrop : null
    live: true
    Accessible.ignored: true
}
