import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The cards that can be added, each shown inert with a "+" at its top right corner; "+" adds
// the card to the editable grid. The sheet stays open and follows what is left to add.
AdaptiveSheetScaffold {
    id: root

    property DashboardViewModel model: null

    // What each entry needs, so that the entries need nothing from outside.
    function _entries(kinds) {
        const entries = []
        for (let i = 0; i < kinds.length; ++i)
            entries.push({ kind: kinds[i], model: model })
        return entries
    }

    title: AppLocalizations.add

    Flickable {
        objectName: "addCardsBody"
        width: parent ? parent.width : 0
        implicitHeight: Math.min(grid.implicitHeight + 32, 600)
        height: parent ? parent.height : implicitHeight
        contentHeight: grid.implicitHeight + 32
        clip: true
        ScrollBar.vertical: CommonScrollBar {}

        Grid {
            id: grid

            x: 16
            y: 16
            width: parent.width - 32
            crossAxisCount: 8
            mainAxisSpacing: 16
            crossAxisSpacing: 16

            Repeater {
                model: root.model ? root._entries(root.model.addableCards) : []

                GridItem {
                    id: entry

                    required property var modelData
                    readonly property int kind: modelData.kind
                    readonly property DashboardViewModel sheetModel: modelData.model

                    objectName: "addable_" + kind
                    crossAxisCellCount: DashboardContext.cardColumns(kind)

                    Item {
                        implicitHeight: card.implicitHeight

                        ActivateBox {
                            anchors.fill: parent
                            active: false

                            DashboardCardItem {
                                id: card

                                width: parent.width
                                kind: entry.kind
                            }
                        }
                        RoundButton {
                            objectName: "addCard"
                            x: parent.width - width + 8
                            y: -8
                            width: 28
                            height: 28
                            padding: 0
                            Material.background: Theme.colors.primary
                            // Named by its card: one of many.
                            Accessible.name: AppLocalizations.addTarget(DashboardContext.cardLabel(entry.kind))
                            onClicked: entry.sheetModel.requestAdd(entry.kind)
                            contentItem: Icon {
                                name: "add"
                                size: 18
                                color: Theme.colors.onPrimary
                            }
                        }
                    }
                }
            }
        }
    }
}
