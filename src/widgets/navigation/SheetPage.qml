import QtQuick
import Tavrix.Widgets

// A sub page made from `page` for the presentation it is shown in (`sheetType`, set by the
// overlay host): with `wrapInScaffold`, inside an AdaptiveSheetScaffold with `title` and the
// items of the `actions` components; else the page alone.
Item {
    id: root

    property int sheetType: Route.Page
    property Component page: null
    property string title
    property var actions: []
    property bool wrapInScaffold: true

    // Wrapped, it takes the whole width bound of a side sheet; bare, the page's own width.
    implicitWidth: !wrapInScaffold && bare.item ? (bare.item as Item).implicitWidth : 0
    implicitHeight: wrapInScaffold ? scaffold.implicitHeight
                                   : bare.item ? (bare.item as Item).implicitHeight : 0

    AdaptiveSheetScaffold {
        id: scaffold

        anchors.fill: parent
        visible: root.wrapInScaffold
        sheetType: root.sheetType
        title: root.title
        actionComponents: root.actions

        Loader {
            objectName: "sheetPageBody"
            anchors.fill: parent
            active: root.wrapInScaffold
            sourceComponent: root.page
        }
    }
    Loader {
        id: bare

        objectName: "sheetPageBare"
        anchors.fill: parent
        active: !root.wrapInScaffold
        sourceComponent: root.page
    }
}
