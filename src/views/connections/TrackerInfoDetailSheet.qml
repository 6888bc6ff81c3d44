import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// Every field of one connection record, as selectable plain text, in a sheet (or a page on a
// narrow window). `detail` is the model's detail of the record: "rows" and "chains".
AdaptiveSheetScaffold {
    id: root

    property var detail: ({})
    readonly property var rows: detail.rows || []
    readonly property var chains: detail.chains || []

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollBar {}

        Column {
            id: column

            y: 12
            width: parent.width

            // The rows in a column of their own, so that they come before the chain for a
            // reader as they do on screen.
            Column {
                width: parent.width

                Repeater {
                    model: root.rows

                    DetailRow {
                        required property var modelData

                        width: parent ? parent.width : 0
                        label: modelData.label
                        value: modelData.value
                    }
                }
            }
            DetailRow {
                width: column.width
                label: AppLocalizations.proxyChains
                chains: root.chains
            }
        }
    }
}
