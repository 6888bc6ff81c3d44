import QtQuick
import Fixture.Views.Right
import Fixture.Views.Left 1.0 as Left

Left.LeftView {}
