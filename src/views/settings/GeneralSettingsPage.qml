import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// The general overrides of the core configuration: log level, user agent, keep-alive, test
// URL, ports, the switches and the external controller with its secret.
Flickable {
    id: root

    property alias model: general
    property Route _route: null
    property Route _customRoute: null

    objectName: "generalSettingsPage"
    contentHeight: rows.height + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}

    GeneralSettingsModel {
        id: general

        source: SettingsSource
    }

    Component {
        id: testUrlDialog

        TestUrlDialog {}
    }
    Component {
        id: customUrlDialog

        InputDialog {}
    }
    Component {
        id: portsDialog

        PortsDialog {}
    }
    Component {
        id: secretDialog

        SecretDialog {}
    }
    TestUrlValidator {
        id: testUrlCheck
    }

    function openCustomUrl() {
        _customRoute = Navigator.showDialog(customUrlDialog, {
            title: AppLocalizations.customUrl,
            value: general.customTestUrl ? general.testUrl : "",
            resetValue: general.testUrlPresets[0],
            validator: testUrlCheck
        })
    }

    // The test URL dialog answers with a preset's index, or -1 to ask for a custom address.
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            root._route = null
            if (!hasValue)
                return
            if (value < 0)
                root.openCustomUrl()
            else
                general.setTestUrl(general.testUrlPresets[value])
        }
    }
    Connections {
        target: root._customRoute

        function onDone(value, hasValue) {
            root._customRoute = null
            if (hasValue)
                general.setTestUrl(value)
        }
    }

    SettingsGrid {
        id: rows

        width: root.width

        SettingsRow {
            objectName: "logLevelRow"
            iconName: "info_outline"
            title: AppLocalizations.logLevel
            subtitle: general.logLevel
            delegate: OptionsDelegate {
                title: AppLocalizations.logLevel
                options: general.logLevels
                value: general.logLevel
                onChanged: value => {
                    if (value !== undefined)
                        general.setLogLevel(value)
                }
            }
        }
        SettingsRow {
            objectName: "uaRow"
            iconName: "computer"
            title: "UA"
            subtitle: general.uaText
            delegate: OptionsDelegate {
                title: "UA"
                options: [""]
                optionTexts: [AppLocalizations.defaultText]
                value: ""
                // Dismissing the dialog keeps a user agent that a stored configuration set.
                onChanged: value => {
                    if (value !== undefined)
                        general.clearUa()
                }
            }
        }
        SettingsRow {
            objectName: "keepAliveRow"
            iconName: "timer"
            title: AppLocalizations.keepAliveIntervalDesc
            subtitle: general.keepAliveText
            delegate: InputDelegate {
                title: AppLocalizations.keepAliveIntervalDesc
                value: general.keepAlive
                suffixText: AppLocalizations.seconds
                resetValue: general.keepAliveDefault
                validator: KeepAliveValidator {}
                onChanged: value => {
                    if (value !== undefined)
                        general.setKeepAlive(value)
                }
            }
        }
        SettingsRow {
            objectName: "testUrlRow"
            iconName: "timeline"
            title: AppLocalizations.testUrl
            subtitle: general.testUrl
            interactive: true
            onClicked: {
                if (!root._route)
                    root._route = Navigator.showDialog(testUrlDialog, { model: general })
            }
        }
        SettingsRow {
            objectName: "portRow"
            iconName: "adjust"
            title: AppLocalizations.port
            subtitle: general.mixedPort
            interactive: true
            onClicked: Navigator.showDialog(portsDialog, {})
        }
        SettingsRow {
            objectName: "ipv6Row"
            iconName: "filter_6"
            title: "IPv6"
            subtitle: AppLocalizations.ipv6Desc
            delegate: SwitchDelegate {
                value: general.ipv6
                onChanged: value => general.setIpv6(value)
            }
        }
        SettingsRow {
            objectName: "allowLanRow"
            iconName: "device_hub"
            title: AppLocalizations.allowLan
            subtitle: AppLocalizations.allowLanDesc
            delegate: SwitchDelegate {
                value: general.allowLan
                onChanged: value => general.setAllowLan(value)
            }
        }
        SettingsRow {
            objectName: "unifiedDelayRow"
            iconName: "compress"
            title: AppLocalizations.unifiedDelay
            subtitle: AppLocalizations.unifiedDelayDesc
            delegate: SwitchDelegate {
                value: general.unifiedDelay
                onChanged: value => general.setUnifiedDelay(value)
            }
        }
        SettingsRow {
            objectName: "findProcessRow"
            iconName: "polymer"
            title: AppLocalizations.findProcessMode
            subtitle: AppLocalizations.findProcessModeDesc
            delegate: SwitchDelegate {
                value: general.findProcess
                onChanged: value => general.setFindProcess(value)
            }
        }
        SettingsRow {
            objectName: "tcpConcurrentRow"
            iconName: "double_arrow"
            title: AppLocalizations.tcpConcurrent
            subtitle: AppLocalizations.tcpConcurrentDesc
            delegate: SwitchDelegate {
                value: general.tcpConcurrent
                onChanged: value => general.setTcpConcurrent(value)
            }
        }
        SettingsRow {
            objectName: "geodataLoaderRow"
            iconName: "memory"
            title: AppLocalizations.geodataLoader
            subtitle: AppLocalizations.geodataLoaderDesc
            delegate: SwitchDelegate {
                value: general.geodataLoader
                onChanged: value => general.setGeodataLoader(value)
            }
        }
        SettingsRow {
            objectName: "externalControllerRow"
            iconName: "api"
            title: AppLocalizations.externalController
            subtitle: AppLocalizations.externalControllerDesc
            trailing: general.externalController ? dashboardButton : null
            delegate: SwitchDelegate {
                value: general.externalController
                onChanged: value => general.setExternalController(value)
            }
        }
        ControlSecretRow {
            objectName: "controlSecretRow"
            visible: general.externalController
            model: general
            onEditRequested: Navigator.showDialog(secretDialog, { model: general })
        }
    }

    // Opens the core's web dashboard in the browser.
    Component {
        id: dashboardButton

        ToolbarIconButton {
            objectName: "openDashboardButton"
            iconName: "launch"
            ToolTip.text: AppLocalizations.openDashboard
            ToolTip.visible: hovered
            onClicked: SettingsSource.openDashboard()
        }
    }
}
