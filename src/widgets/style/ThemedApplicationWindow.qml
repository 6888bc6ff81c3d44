import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets

// An application window whose Material style follows the theme: every control inside (and
// every popup of the window) takes its colours from the generated scheme. The keyboard's focus
// shows as a ring round the control that has it. Where Qt Quick draws in software, what the
// style adds to the scene as the pointer moves is drawn where it belongs.
ApplicationWindow {
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.colors.primary
    Material.accent: Theme.colors.primary
    Material.background: Theme.colors.surface
    Material.foreground: Theme.colors.onSurface
    color: Theme.colors.surface
    font: Theme.textTheme.bodyMedium

    FocusIndicator {}
    SoftwareNodePlacement {}
}
