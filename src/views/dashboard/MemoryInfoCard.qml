import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The core's memory use, asked every two seconds; a long press offers a garbage collection.
StatusCard {
    id: root

    property Route _route: null

    objectName: "memoryInfoCard"
    interactive: true
    info: Info {
        label: AppLocalizations.memoryInfo
        icon: "memory"
    }
    onPressAndHold: {
        if (!_route)
            _route = Navigator.showDialog(gcDialog)
    }

    MemoryInfoModel {
        id: memory

        context: DashboardContext
        source: StatusSource
    }
    Component {
        id: gcDialog

        MessageDialog {
            title: AppLocalizations.forceGCTitle
            message: AppLocalizations.forceGCDesc
        }
    }
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            root._route = null
            if (hasValue && value === true)
                StatusSource.forceGc()
        }
    }

    Row {
        anchors.bottom: parent.bottom
        spacing: 8

        Text {
            objectName: "memoryValue"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            height: Theme.measure.bodyMediumHeight + 2
            verticalAlignment: Text.AlignVCenter
            text: memory.value
            font: Theme.textTheme.bodyMedium
            color: Theme.colors.onSurface
        }
        Text {
            objectName: "memoryUnit"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            height: Theme.measure.bodyMediumHeight + 2
            verticalAlignment: Text.AlignVCenter
            text: memory.unit
            font: Theme.textTheme.bodyMedium
            color: Theme.colors.onSurfaceVariant
        }
    }
}
