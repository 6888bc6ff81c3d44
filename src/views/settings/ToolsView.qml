import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// The tools page: the More pages, the settings (language, DNS bypass, the settings pages and
// the version check) and, in developer mode, the developer page; two rows per line from a
// window width of 600 on.
CommonScaffold {
    id: root

    property alias model: tools
    readonly property int columns: tools.columnsFor(width)

    objectName: "toolsView"
    title: AppLocalizations.tools

    ToolsModel {
        id: tools

        source: SettingsSource
    }

    Flickable {
        objectName: "toolsList"
        anchors.fill: parent
        contentHeight: sections.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollBar {}

        Column {
            id: sections

            width: parent.width

            SettingsGrid {
                objectName: "moreSection"
                width: parent.width
                title: AppLocalizations.more
                columns: root.columns

                Repeater {
                    model: tools.moreItems

                    PageRow {
                        required property var modelData

                        objectName: "moreRow_" + modelData.name
                        iconName: modelData.icon
                        title: modelData.title
                        subtitle: modelData.subtitle
                        pageSource: modelData.source
                        wrap: modelData.wrap
                    }
                }
            }
            SettingsGrid {
                objectName: "settingsSection"
                width: parent.width
                title: AppLocalizations.settings
                columns: root.columns

                SettingsRow {
                    objectName: "localeRow"
                    iconName: "language"
                    title: AppLocalizations.language
                    subtitle: tools.localeText
                    delegate: OptionsDelegate {
                        title: AppLocalizations.language
                        options: tools.localeOptions
                        optionTexts: tools.localeTexts
                        value: tools.localeValue
                        onChanged: value => {
                            if (value !== undefined)
                                tools.setLocale(value)
                        }
                    }
                }
                SettingsRow {
                    objectName: "remoteHostsRow"
                    iconName: "dns"
                    title: AppLocalizations.remoteHostsMapping
                    subtitle: AppLocalizations.remoteHostsMappingDesc
                    delegate: SwitchDelegate {
                        value: tools.remoteHostsMapping
                        onChanged: value => tools.setRemoteHostsMapping(value)
                    }
                }
                Repeater {
                    model: tools.pageItems

                    PageRow {
                        required property var modelData

                        objectName: "pageRow_" + modelData.name
                        iconName: modelData.icon
                        title: modelData.title
                        subtitle: modelData.subtitle
                        pageSource: modelData.source
                        wrap: modelData.wrap
                    }
                }
                SettingsRow {
                    objectName: "versionRow"
                    iconName: "info"
                    title: AppLocalizations.versionUpdate
                    subtitle: tools.versionText
                    interactive: true
                    onClicked: tools.checkUpdate()
                }
            }
            SettingsGrid {
                objectName: "otherSection"
                width: parent.width
                title: AppLocalizations.other
                columns: root.columns

                PageRow {
                    objectName: "developerRow"
                    visible: tools.developerMode
                    iconName: "developer_board"
                    title: AppLocalizations.developerMode
                    pageSource: tools.developerSource
                }
            }
        }
    }
}
