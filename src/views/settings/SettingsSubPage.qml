import QtQuick
import Tavrix.Widgets

// A page opened from a settings row: the QML file `pageSource`, inside an adaptive sheet
// scaffold with `title` and the bar buttons made from `actions` when `wrap`, else alone.
Item {
    id: root

    property int sheetType: Route.Page
    property url pageSource
    property string title
    property var actions: []
    property bool wrap: true

    AdaptiveSheetScaffold {
        anchors.fill: parent
        visible: root.wrap
        sheetType: root.sheetType
        title: root.title
        actionComponents: root.actions

        Loader {
            objectName: "subPageBody"
            anchors.fill: parent
            active: root.wrap
            source: root.pageSource
        }
    }
    Loader {
        objectName: "subPageBare"
        anchors.fill: parent
        active: !root.wrap
        source: root.pageSource
    }
}
