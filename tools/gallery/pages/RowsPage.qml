import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery
import Tavrix.L10n

// List rows of every kind in sections, the setting cards, a section header with actions.
RowLayout {
    id: page

    property bool proxyOn: true
    property bool tunOn: false
    property string port: "7890"
    property string mode: "rule"
    property string stack: "gvisor"
    property string lastTap: "none"
    property int chosenText: 0
    property int chosenInfo: 1

    function demo() {
        optionsRow.activate()
    }

    spacing: 16

    SectionListView {
        Layout.fillHeight: true
        Layout.preferredWidth: 460

        ListSection {
            title: "General (last tap: " + page.lastTap + ")"

            ListItem {
                title: "System proxy"
                subtitle: "Set the system proxy while running"
                leading: Component { Icon { name: "settings_ethernet" } }
                delegate: SwitchDelegate {
                    value: page.proxyOn
                    onChanged: value => page.proxyOn = value
                }
            }
            ListItem {
                title: "TUN (no handler: disabled)"
                delegate: SwitchDelegate { value: page.tunOn }
            }
            ListItem {
                title: "Allow LAN"
                trailing: Component { Icon { name: "info_outline" } }
                delegate: SwitchDelegate {
                    value: page.proxyOn
                    onChanged: value => page.proxyOn = value
                }
            }
            ListItem {
                title: "Mixed port"
                subtitle: page.port
                delegate: InputDelegate {
                    title: "Mixed port"
                    value: page.port
                    resetValue: "7888"
                    validator: GalleryValidator {}
                    onChanged: value => { if (value !== undefined) page.port = value }
                }
            }
            ListItem {
                id: optionsRow

                title: "Outbound mode"
                subtitle: page.mode
                delegate: OptionsDelegate {
                    title: "Outbound mode"
                    options: ["rule", "global", "direct"]
                    optionTexts: ["Rule", "Global", "Direct"]
                    value: page.mode
                    onChanged: value => { if (value !== undefined) page.mode = value }
                }
            }
            ListItem {
                title: "Hosts"
                subtitle: "Opens a sub page"
                trailing: Component { Icon { name: "arrow_forward" } }
                delegate: OpenDelegate {
                    title: "Hosts"
                    page: Component { NullStatus { label: "Sub page" } }
                }
            }
            ListItem {
                title: "Plain row"
                interactive: true
                onClicked: page.lastTap = "plain row"
            }
        }
        ListSection {
            title: "Stack"

            ListItem {
                title: "gvisor"
                delegate: RadioDelegate {
                    value: "gvisor"
                    groupValue: page.stack
                    onChanged: value => page.stack = value
                }
            }
            ListItem {
                title: "system"
                delegate: RadioDelegate {
                    value: "system"
                    groupValue: page.stack
                    onChanged: value => page.stack = value
                }
            }
            ListItem {
                title: "mixed"
                delegate: RadioDelegate {
                    value: "mixed"
                    groupValue: page.stack
                    onChanged: value => page.stack = value
                }
            }
        }
        ListSection {
            title: "Empty section: no header"
        }
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 16

        ListHeader {
            Layout.fillWidth: true
            title: "Header with actions"
            actions: [
                ToolbarIconButton { iconName: "sync"; ToolTip.text: AppLocalizations.sync },
                ToolbarIconButton { iconName: "add"; ToolTip.text: AppLocalizations.add }
            ]
        }
        GallerySection {
            title: "Setting text cards"

            SettingTextCard {
                text: "Rule 🧭"
                isSelected: page.chosenText === 0
                onClicked: page.chosenText = 0
            }
            SettingTextCard {
                text: "Global 🌐"
                isSelected: page.chosenText === 1
                onClicked: page.chosenText = 1
            }
            SettingTextCard {
                text: "Direct"
                isSelected: page.chosenText === 2
                onClicked: page.chosenText = 2
            }
        }
        GallerySection {
            title: "Setting info cards"

            SettingInfoCard {
                info: Info { label: "Light"; icon: "light_mode" }
                isSelected: page.chosenInfo === 0
                onClicked: page.chosenInfo = 0
            }
            SettingInfoCard {
                info: Info { label: "Dark"; icon: "dark_mode" }
                isSelected: page.chosenInfo === 1
                onClicked: page.chosenInfo = 1
            }
            SettingInfoCard {
                info: Info { label: "System"; icon: "brightness_auto" }
                isSelected: page.chosenInfo === 2
                onClicked: page.chosenInfo = 2
            }
        }
    }
}
