import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery
import Tavrix.L10n

// The page scaffold: a searchable page with actions and keywords, one in search mode, one
// busy in the mobile layout, and the floating layout of the editor pages.
Flickable {
    id: page

    property string lastSearch: ""

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    function demo() {
        searching.scaffoldState.enterSearch()
        searching.scaffoldState.text = "hong"
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Searchable with actions and keywords (searched: \"" + page.lastSearch + "\")"

            CommonScaffold {
                id: scaffold

                width: 380
                height: 220
                title: "Connections"
                searchable: true
                onSearch: text => page.lastSearch = text
                actions: [
                    ToolbarIconButton { iconName: "sort"; ToolTip.text: AppLocalizations.sort },
                    ToolbarIconButton { iconName: "more_vert"; ToolTip.text: AppLocalizations.more }
                ]
                Component.onCompleted: {
                    addKeyword("DIRECT")
                    addKeyword("youtube.com")
                }

                NullStatus { anchors.fill: parent; label: "No Data" }
            }
            CommonScaffold {
                id: searching

                width: 380
                height: 220
                title: "Logs"
                searchable: true
                onSearch: text => page.lastSearch = text
                actions: [ToolbarIconButton { iconName: "delete"; ToolTip.text: AppLocalizations.deleteText }]

                NullStatus { anchors.fill: parent; label: "No Data" }
            }
        }
        GallerySection {
            title: "Busy in the mobile layout, with a floating button"

            CommonScaffold {
                width: 380
                height: 220
                title: "Profiles"
                loading: true
                mobile: true
                floatingActionButton: Component {
                    RoundButton { icon.name: "add"; text: "+"; highlighted: true }
                }

                NullStatus { anchors.fill: parent; label: "No Data" }
            }
            Rectangle {
                width: 380
                height: 220
                color: Theme.colors.surfaceContainerLow

                FloatLayout {
                    anchors.fill: parent
                    floatingChild: Component {
                        FloatWrapper { RoundButton { text: "+"; highlighted: true } }
                    }

                    NullStatus { anchors.fill: parent; label: "Float layout" }
                }
            }
        }
    }
}
