import QtQuick

// Password change and gift card.
CompactCard {
    id: root

    signal changePasswordClicked()
    signal giftCardClicked()

    CompactNavTile {
        objectName: "changePasswordTile"
        width: root.width
        title: "修改密码"
        iconName: "lock_outline"
        onClicked: root.changePasswordClicked()
    }
    CompactNavTile {
        objectName: "giftCardTile"
        width: root.width
        title: "礼品卡兑换"
        iconName: "card_giftcard"
        onClicked: root.giftCardClicked()
    }
}
