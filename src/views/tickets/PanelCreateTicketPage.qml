import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Tickets

// A new ticket: subject, priority and description, checked when submitted. Closes with true
// once the panel took the ticket.
CommonScaffold {
    id: root

    property int sheetType: Route.Page
    readonly property TicketCreateModel model: createModel

    signal done(var value)

    title: "新建工单"

    TicketCreateModel {
        id: createModel

        messenger: SnackMessenger
        onCreated: root.done(true)
    }
    LeaveGuard {
        edited: createModel.hasInput
        draftKey: "ticket.new"
        draft: ({ subject: createModel.subject, description: createModel.description,
                  level: createModel.level })
        onDraftRestored: fields => {
            createModel.subject = fields.subject
            createModel.description = fields.description
            createModel.level = fields.level
        }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight + 32
        clip: true
        ScrollBar.vertical: CommonScrollBar {}

        ColumnLayout {
            id: form

            x: 16
            y: 16
            width: flick.width - 32
            spacing: 16

            TicketFormField {
                objectName: "subjectField"
                Layout.fillWidth: true
                label: "主题"
                text: createModel.subject
                errorText: createModel.subjectError
                focus: true
                onEdited: value => createModel.subject = value
            }
            Column {
                Layout.fillWidth: true
                spacing: 4

                Text {
                    text: "优先级"
                    font: Theme.textTheme.labelLarge
                    color: Theme.colors.onSurfaceVariant
                }
                ComboBox {
                    id: levelBox

                    objectName: "levelBox"
                    width: parent.width
                    Accessible.name: "优先级"
                    // The style's text in the box, which shows the choice, is read by the box's
                    // name.
                    Component.onCompleted: contentItem.Accessible.name = Qt.binding(() => levelBox.Accessible.name)
                    model: createModel.levelTexts
                    currentIndex: createModel.level
                    enabled: !createModel.busy
                    onActivated: index => createModel.level = index
                }
            }
            TicketFormField {
                objectName: "descriptionField"
                Layout.fillWidth: true
                label: "问题描述"
                lines: 6
                text: createModel.description
                errorText: createModel.descriptionError
                onEdited: value => createModel.description = value
            }
            BusyButton {
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: "提交工单"
                busy: createModel.busy
                onClicked: createModel.submit()
            }
        }
    }
}
