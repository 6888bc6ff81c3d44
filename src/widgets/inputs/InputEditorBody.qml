import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// The body of the list and map editors: their cards over `rows` (or "No Data" when there are
// none) with a floating add button 16 from the bottom-right corner.
FloatLayout {
    id: root

    property InputRowsModel rows: null
    property bool showValues: false
    property Component leadingDelegate: null
    property bool growOnDrag: false

    signal addRequested()
    signal editRequested(string key, string value)
    signal deleteRequested(string key, string value)

    floatingChild: Component {
        AddFloatingButton {}
    }
    Connections {
        target: root.floatingItem as AddFloatingButton

        function onClicked() {
            root.addRequested()
        }
    }

    NullStatus {
        objectName: "noData"
        anchors.fill: parent
        visible: !root.rows || root.rows.count === 0
        label: AppLocalizations.noData
    }
    InputCardList {
        objectName: "inputCards"
        anchors.fill: parent
        visible: root.rows !== null && root.rows.count > 0
        rows: root.rows
        showValues: root.showValues
        leadingDelegate: root.leadingDelegate
        growOnDrag: root.growOnDrag
        onEditRequested: (key, value) => root.editRequested(key, value)
        onDeleteRequested: (key, value) => root.deleteRequested(key, value)
    }
}
