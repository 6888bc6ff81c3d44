import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The body of a sheet or an extended page, dressed for the presentation it is shown in
// (`sheetType`, set by the overlay host): a bottom sheet gets rounded top corners, a drag
// handle and a centred title; a side sheet without actions gets a close button; a side sheet
// with actions and a page get a back button. The buttons are pop attempts on the route.
FocusScope {
    id: root

    property int sheetType: Route.Page
    property string title
    default property alias body: bodyHolder.data
    // Buttons at the right end of the bar, in order; also given as components, made after them.
    property alias actions: sheetActions.children
    property var actionComponents: []
    property ThemeColors colors: Theme.colors
    readonly property bool isBottom: sheetType === Route.BottomSheet
    readonly property bool isSide: sheetType === Route.SideSheet
    readonly property bool hasActions: sheetActions.children.length > 0
                                       || actionComponents.length > 0
    readonly property real barTop: isBottom ? 20 : 0

    function _pop() {
        Navigator.maybePop(Navigator.routeOf(root))
    }

    // A side sheet takes its whole width bound; a bottom sheet is as high as its content.
    implicitWidth: 0
    implicitHeight: barTop + 56
                    + (bodyHolder.children.length > 0 ? bodyHolder.children[0].implicitHeight : 0)

    Rectangle {
        anchors.fill: parent
        color: root.colors.surface
        radius: root.isBottom ? 28 : 0
        // Square bottom corners under the rounded top of a bottom sheet.
        Rectangle {
            visible: root.isBottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height / 2
            color: parent.color
        }
    }

    Rectangle {
        objectName: "dragHandle"
        visible: root.isBottom
        y: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32
        height: 4
        radius: 2
        color: root.colors.onSurfaceVariant
    }

    Item {
        id: bar

        objectName: "sheetBar"
        y: root.barTop
        width: parent.width
        height: 56

        ToolbarIconButton {
            id: leading

            objectName: "leadingButton"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isBottom && !(root.isSide && !root.hasActions)
            iconName: "arrow_back"
            ToolTip.text: AppLocalizations.back
            onClicked: root._pop()
        }
        Text {
            objectName: "sheetTitle"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            anchors.verticalCenter: parent.verticalCenter
            readonly property real start: leading.visible ? leading.width + 12 : 16
            width: Math.min(implicitWidth, root.isBottom ? parent.width - 2 * (trailing.width + 8)
                                                         : parent.width - start - trailing.width - 8)
            x: root.isBottom ? (parent.width - width) / 2 : start
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.textTheme.titleLarge
            color: root.colors.onSurface
        }
        ActionRow {
            id: trailing

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            ToolbarIconButton {
                objectName: "closeButton"
                visible: root.isSide && !root.hasActions
                iconName: "close"
                ToolTip.text: AppLocalizations.close
                onClicked: root._pop()
            }
            Row {
                id: sheetActions

                spacing: trailing.space
            }
            Repeater {
                model: root.actionComponents

                Loader {
                    required property Component modelData

                    sourceComponent: modelData
                }
            }
        }

        // The application is busy: a line over the bar's bottom edge in the mobile layout, as
        // in every page frame.
        ProgressBar {
            objectName: "busyLine"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: Navigator.loading && Navigator.mobile
            indeterminate: true
        }
    }

    Item {
        id: bodyHolder

        objectName: "sheetBody"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
    }
}
