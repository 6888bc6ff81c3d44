import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ProxiesSettings

// How the proxies screen lays out and orders the proxies: layout kind, sort order, density,
// card size and, for the list layout, the group icons. A tap on an option stores it at once.
AdaptiveSheetScaffold {
    id: root

    property alias model: style

    objectName: "proxiesSettingsSheet"
    title: AppLocalizations.settings
    implicitHeight: barTop + 56 + column.implicitHeight

    ProxiesStyleModel {
        id: style

        source: ProxiesSettingsSource
    }

    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollBar {}

        Column {
            id: column

            width: parent.width
            bottomPadding: 32

            Repeater {
                model: style.sections

                delegate: Column {
                    id: section

                    required property var modelData

                    objectName: "section_" + modelData.name
                    width: parent ? parent.width : 0
                    // Its options are read within the section they choose for.
                    Accessible.role: Accessible.Grouping
                    Accessible.name: modelData.title

                    ListHeader {
                        width: parent.width
                        title: section.modelData.title
                    }
                    Flickable {
                        width: parent.width
                        height: options.implicitHeight
                        contentWidth: options.implicitWidth
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        Row {
                            id: options

                            leftPadding: 16
                            rightPadding: 16
                            spacing: 16

                            Repeater {
                                model: section.modelData.options

                                delegate: StyleOptionCard {
                                    required property var modelData

                                    objectName: "option_" + modelData.section + "_" + modelData.value
                                    withIcon: modelData.withIcon
                                    label: modelData.label
                                    icon: modelData.icon
                                    isSelected: modelData.selected
                                    onClicked: modelData.model.choose(modelData.section,
                                                                      modelData.value)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
