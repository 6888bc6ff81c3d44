import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery
import Tavrix.L10n

// The popup menu opened from a more-options button, pages kept alive in a swiped view, and the
// mobile bottom navigation bar.
Flickable {
    id: page

    property string lastCommand: "none"
    property int current: 1

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    function demo() {
        box.open(Qt.point(0, 20))
    }

    Component {
        id: menu

        CommonPopupMenu {
            items: [
                PopupMenuItem { label: "Edit"; icon: "edit" },
                PopupMenuItem { label: "Export"; icon: "upload" },
                PopupMenuItem { label: "Delete (disabled)"; icon: "delete"; enabled: false }
            ]
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Popup menu (last command: " + page.lastCommand + ")"

            Item {
                width: 400
                height: 48

                CommonPopupBox {
                    id: box

                    anchors.right: parent.right
                    popup: menu
                    onClosed: (value, hasValue) => page.lastCommand = hasValue ? ["edit", "export"][value]
                                                                               : "dismissed"

                    ToolbarIconButton {
                        iconName: "more_vert"
                        ToolTip.text: AppLocalizations.more
                        onClicked: box.open(Qt.point(0, 20))
                    }
                }
            }
            CommonPopupMenu {
                items: [
                    PopupMenuItem { label: "Single row" }
                ]
            }
        }
        GallerySection {
            title: "Swiped pages, the first and the last kept: their counts survive a swipe away"

            SwipeView {
                id: pages

                Accessible.name: "Pages"
                width: 420
                height: 96
                clip: true

                Repeater {
                    model: [true, false, false, true]

                    KeepScope {
                        required property bool modelData

                        width: SwipeView.view ? SwipeView.view.width : 0
                        height: SwipeView.view ? SwipeView.view.height : 0
                        keep: modelData
                        inView: SwipeView.isCurrentItem || SwipeView.isNextItem
                                || SwipeView.isPreviousItem
                        content: Rectangle {
                            property int count: 0
                            color: Theme.colors.surfaceContainer
                            radius: 12

                            Button {
                                anchors.centerIn: parent
                                text: "Count: " + parent.count
                                onClicked: parent.count += 1
                            }
                        }
                    }
                }
            }
            PageIndicator {
                count: pages.count
                currentIndex: pages.currentIndex
            }
        }
        GallerySection {
            title: "Bottom navigation"

            GoogleBottomNavBar {
                width: 420
                currentIndex: page.current
                navigationItems: [
                    { label: "dashboard", icon: "space_dashboard" },
                    { label: "proxies", icon: "article" },
                    { label: "tools", icon: "" }
                ]
                onTapped: index => page.current = index
            }
        }
    }
}
