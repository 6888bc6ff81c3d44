import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Account

// A section heading of the account page.
Text {
    property ThemeColors colors: Theme.colors

    leftPadding: 6
    topPadding: 14
    bottomPadding: 4
    textFormat: Text.PlainText
    font: Style.toBold(Theme.textTheme.labelSmall)
    color: PanelPageLayout.tint(colors.onSurfaceVariant, 0.7)
}
