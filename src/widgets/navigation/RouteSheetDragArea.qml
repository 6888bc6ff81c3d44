import QtQuick

// A bottom sheet's drag area, following its route (see SheetDragArea).
SheetDragArea {
    id: dragArea

    // The RouteFrame that made it (untyped: naming the type here would make the two files depend
    // on each other).
    required property var frame

    sheet: true
    closing: dragArea.frame.closing
    navigator: dragArea.frame.navigator
    route: dragArea.frame.route
}
