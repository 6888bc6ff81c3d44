import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

ThemedApplicationWindow {
    id: root

    property string initialPage
    // Pages with a function demo() open their overlay when this is set.
    property bool demo: false
    // Only the page, as a user would see the screen: no controls and no page list.
    property bool bare: false

    function hasDemo(page) {
        return typeof page.demo === "function"
    }

    function runDemo(page) {
        page.demo()
    }
    property string currentPage: initialPage !== "" ? initialPage : GalleryPages.names[0]

    width: 1000
    height: 720
    visible: true
    title: "Tavrix gallery — " + currentPage

    header: GalleryControls {
        visible: !root.bare
        height: visible ? implicitHeight : 0
    }

    // The pages lie on a surface of their own, as the application's pages do: a modal draws a
    // still of what it hides, and a still taken in software can come out black where nothing
    // is drawn.
    Rectangle {
        id: pagesArea

        anchors.fill: parent
        color: Theme.colors.surface

        RowLayout {
            id: pages

            objectName: "pages"
            anchors.fill: parent
            spacing: 0

            ListView {
                id: pageList

                Layout.preferredWidth: 168
                Layout.fillHeight: true
                visible: !root.bare
                model: GalleryPages.names
                currentIndex: GalleryPages.indexOf(root.currentPage)
                onCurrentIndexChanged: root.currentPage = GalleryPages.names[currentIndex]
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index

                    width: ListView.view.width
                    text: modelData
                    Accessible.name: modelData
                    highlighted: ListView.isCurrentItem
                    onClicked: ListView.view.currentIndex = index
                }
            }
            Rectangle {
                Layout.fillHeight: true
                visible: !root.bare
                implicitWidth: 1
                color: Theme.colors.outlineVariant
            }
            Loader {
                id: pageLoader

                objectName: "pageLoader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                source: GalleryPages.url(root.currentPage)
                // A moment later, once the page is laid out and the overlay host knows its size.
                onLoaded: if (root.demo && root.hasDemo(item)) demoTimer.start()

                Timer {
                    id: demoTimer

                    interval: 100
                    onTriggered: root.runDemo(pageLoader.item)
                }
            }
        }

    }

    // The short outcomes that pages post.
    SnackBar {
        id: notice
    }
    Connections {
        target: SnackMessenger

        function onPosted(text, durationMs) {
            notice.show(text, durationMs)
        }
    }

    // Dialogs, sheets and menus opened through the navigator show here, over the header too.
    OverlayHost {
        parent: root.contentItem.parent
        backdrop: pagesArea
    }
}
