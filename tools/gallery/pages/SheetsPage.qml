import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery
import Tavrix.L10n

// Sheets and extended pages: a bottom sheet or a pushed page up to 600 wide, a side sheet from
// the right beyond; run the gallery with --width 500 to see the mobile forms.
Flickable {
    id: page

    property string lastResult: "none"

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    function demo() {
        report(Navigator.showSheet(sheet))
    }

    function report(route) {
        route.done.connect((value, hasValue) => page.lastResult = hasValue ? String(value) : "dismissed")
    }

    Component {
        id: sheet

        AdaptiveSheetScaffold {
            title: "Network speed"

            Column {
                width: parent.width
                padding: 16
                spacing: 8

                Repeater {
                    model: ["Upload", "Download", "Both"]

                    Button {
                        required property string modelData

                        text: modelData
                        flat: true
                    }
                }
            }
        }
    }
    Component {
        id: extended

        AdaptiveSheetScaffold {
            title: "Providers"
            actions: [ToolbarIconButton { iconName: "sync"; ToolTip.text: AppLocalizations.sync }]

            NullStatus { anchors.fill: parent; label: "No Data" }
        }
    }
    Component {
        id: narrow

        Rectangle {
            property int sheetType
            implicitWidth: 200
            color: Theme.colors.surfaceContainerHigh

            Text {
                anchors.centerIn: parent
                text: "200 wide content"
                color: Theme.colors.onSurface
            }
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Open (last result: " + page.lastResult + ")"

            Button { text: "Sheet"; onClicked: page.report(Navigator.showSheet(sheet)) }
            Button { text: "Extend"; onClicked: page.report(Navigator.showExtend(extended)) }
            Button {
                text: "Extend 500, no blur"
                onClicked: page.report(Navigator.showExtend(extended, {}, 500, false))
            }
            Button {
                text: "Full page"
                onClicked: page.report(Navigator.showExtend(extended, {}, 0, true, true))
            }
            Button { text: "Narrow content"; onClicked: page.report(Navigator.showExtend(narrow)) }
        }
        GallerySection {
            title: "In place: bottom sheet, side sheet with actions, side sheet without"

            AdaptiveSheetScaffold {
                width: 300
                height: implicitHeight
                sheetType: Route.BottomSheet
                title: "Network speed"

                NullStatus { width: parent.width; implicitHeight: 80; label: "Body" }
            }
            Rectangle {
                width: 302
                height: 202
                color: Theme.colors.outlineVariant

                AdaptiveSheetScaffold {
                    x: 1; y: 1; width: 300; height: 200
                    sheetType: Route.SideSheet
                    title: "Providers"
                    actions: [ToolbarIconButton { iconName: "sync"; ToolTip.text: AppLocalizations.sync }]

                    NullStatus { anchors.fill: parent; label: "Body" }
                }
            }
            Rectangle {
                width: 302
                height: 202
                color: Theme.colors.outlineVariant

                AdaptiveSheetScaffold {
                    x: 1; y: 1; width: 300; height: 200
                    sheetType: Route.SideSheet
                    title: "Settings"

                    NullStatus { anchors.fill: parent; label: "Body" }
                }
            }
        }
    }
}
