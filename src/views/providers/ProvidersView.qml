import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Providers

// The providers the core loaded from the running configuration: proxy providers, then rule
// providers, each with its age, entry count and usage; refreshing one or all, and loading
// one from a file. Shown as an extended view (a side sheet, or a page on a narrow window).
AdaptiveSheetScaffold {
    id: root

    property alias model: providers
    // The row whose file is being picked.
    property int _pickingRow: -1

    objectName: "providersView"
    title: AppLocalizations.providers

    ProvidersModel {
        id: providers

        source: ProvidersSource
    }

    actions: [
        ToolbarIconButton {
            objectName: "syncAllButton"
            iconName: "sync"
            ToolTip.text: AppLocalizations.sync
            ToolTip.visible: hovered
            onClicked: providers.refreshAll()
        }
    ]

    Connections {
        target: providers

        function onUploadRequested(row) {
            root._pickingRow = row
            fileDialog.open()
        }
    }
    FileDialog {
        id: fileDialog

        currentFolder: ProvidersSource.startFolder
        onAccepted: providers.sideLoad(root._pickingRow, selectedFile)
    }

    ListView {
        objectName: "providerList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        model: providers
        ScrollBar.vertical: CommonScrollBar {}
        section.property: "section"
        section.delegate: ListHeader {
            required property string section

            objectName: "providerSection"
            width: ListView.view.width
            title: section
        }

        delegate: ProviderItem {
            width: ListView.view.width
            onSyncRequested: ListView.view.model.refresh(index)
            onUploadRequested: ListView.view.model.requestUpload(index)
        }
    }
}
