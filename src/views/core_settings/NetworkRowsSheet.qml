import QtQuick
import Tavrix.Widgets
import Tavrix.Views.CoreSettings

// A few rows of the network page in a sheet, in the order given, without section headers;
// they behave exactly as on the page.
AdaptiveSheetScaffold {
    id: root

    // Row ids of the network table.
    property var only: []
    readonly property NetworkRows rows: networkRows

    objectName: "networkRowsSheet"

    NetworkRows {
        id: networkRows

        context: CoreSettingsSource
        only: root.only
    }
    SettingsRowsView {
        objectName: "sheetRows"
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        implicitHeight: contentHeight
        headers: false
        rows: networkRows
    }
}
