import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The user's plan from the panel: its name with the action that fits it (buy, renew, reset
// the traffic or upgrade), the quota used, the expiry and the traffic reset day. A click on
// the card loads the plan again.
CommonCard {
    id: root

    readonly property PlanInfoModel model: plan

    objectName: "planInfoCard"
    implicitHeight: Math.max(content.implicitHeight + 56 + 12, DashboardContext.widgetHeight(1, Theme.sizeScale))
    interactive: true
    focusPolicy: Qt.StrongFocus
    info: Info {
        label: "套餐信息"
        icon: "card_membership"
    }
    // The card is one button to a reader: what it shows is read with it.
    Accessible.description: plan.loading ? ""
                            : !plan.hasPlan ? plan.message
                            : Style.joined([plan.planName, plan.usageText, plan.expiryText,
                                            plan.resetDayText])
    onClicked: plan.refresh()

    PlanInfoModel {
        id: plan

        context: DashboardContext
        navigator: AppNavigator
    }

    BusyIndicator {
        objectName: "planLoading"
        anchors.centerIn: parent
        width: 24
        height: 24
        padding: 0
        visible: plan.loading
        running: visible
    }

    Text {
        objectName: "planMessage"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: !plan.loading && !plan.hasPlan
        text: plan.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.textTheme.bodyMedium
        color: Theme.colors.onSurfaceVariant
    }

    ColumnLayout {
        id: content

        visible: !plan.loading && plan.hasPlan
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: Theme.baseInfoInset
        anchors.rightMargin: Theme.baseInfoInset
        anchors.bottomMargin: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "planName"
                Layout.fillWidth: true
                text: plan.planName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.textTheme.titleMedium
                color: Theme.colors.onSurface
            }
            Button {
                objectName: "planAction"
                flat: false
                highlighted: false
                Material.background: Theme.colors.secondaryContainer
                Material.foreground: Theme.colors.onSecondaryContainer
                topInset: 0
                bottomInset: 0
                implicitHeight: 32
                text: plan.actionLabel
                font: Theme.textTheme.labelLarge
                onClicked: plan.runAction()
            }
        }
        ProgressBar {
            objectName: "planUsage"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: plan.progress
            // A reader hears what the bar shows: the quota used.
            Accessible.name: plan.usageText
        }
        RowLayout {
            Layout.fillWidth: true

            Text {
                objectName: "planUsageText"
                Layout.fillWidth: true
                text: plan.usageText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.textTheme.bodySmall
                color: Theme.colors.onSurface
            }
            Text {
                objectName: "planExpiry"
                text: plan.expiryText
                textFormat: Text.PlainText
                font: Theme.textTheme.bodySmall
                color: Theme.colors.onSurfaceVariant
            }
        }
        Text {
            objectName: "planResetDay"
            visible: plan.resetDayText !== ""
            text: plan.resetDayText
            textFormat: Text.PlainText
            font: Theme.textTheme.bodySmall
            color: Theme.colors.onSurfaceVariant
        }
    }
}
