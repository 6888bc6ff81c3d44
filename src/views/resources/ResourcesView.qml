import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Resources

// The geodata files the core uses: size and age on disk, the download address (editable), and
// a download of one file or of all four.
CommonScaffold {
    id: root

    property alias model: geoItems

    objectName: "resourcesView"
    title: AppLocalizations.resources

    GeoItemsModel {
        id: geoItems

        source: ResourcesSource
    }

    actions: [
        ToolbarIconButton {
            objectName: "syncAllButton"
            iconName: geoItems.busy ? "" : "sync"
            enabled: !geoItems.busy
            ToolTip.text: AppLocalizations.syncAll
            ToolTip.visible: hovered
            onClicked: geoItems.syncAll()

            Spinner {
                anchors.centerIn: parent
                width: 24
                height: 24
                padding: 0
                visible: geoItems.busy
                running: visible
            }
        }
    ]

    Component {
        id: urlDialog

        GeoUrlDialog {}
    }

    ListView {
        objectName: "geoList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: geoItems
        ScrollBar.vertical: CommonScrollBar {}

        delegate: GeoDataListItem {
            width: ListView.view.width
        }
    }

    Connections {
        target: geoItems

        function onEditRequested(row) {
            const route = Navigator.showDialog(urlDialog, geoItems.editProperties(row))
            route.done.connect((value, hasValue) => {
                if (hasValue)
                    geoItems.submitUrl(row, value)
            })
        }
    }
}
