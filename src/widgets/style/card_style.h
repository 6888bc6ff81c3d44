/*
 * Gives QML four writable inputs and three read-only results, with one change signal for each
 * group. The inputs can be set in any order, since each change resolves the colours anew once
 * `colors` is set; the getters only return what was last stored.
 */
#pragma once

#include "widgets/enums/qml_enums.h"
#include "widgets/style/theme_colors.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The colours of a CommonCard for its type, selection and pointer state, over a scheme.
class CardStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThemeColors *colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(QmlCommonCardType::CommonCardType type READ type WRITE setType NOTIFY inputsChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY inputsChanged)
    Q_PROPERTY(bool interacting READ interacting WRITE setInteracting NOTIFY inputsChanged)
    Q_PROPERTY(QColor background READ background NOTIFY resultChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY resultChanged)
    Q_PROPERTY(int borderWidth READ borderWidth NOTIFY resultChanged)

public:
    using Type = QmlCommonCardType::CommonCardType;

    explicit CardStyle(QObject *parent = nullptr);

    ThemeColors *colors() const { return m_colors; }
    void setColors(ThemeColors *colors);
    Type type() const { return m_type; }
    void setType(Type type);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool interacting() const { return m_interacting; }
    void setInteracting(bool interacting);

    QColor background() const { return m_background; }
    QColor borderColor() const { return m_borderColor; }
    int borderWidth() const { return m_hasBorder ? 1 : 0; }

signals:
    // Shared by the four inputs, so a binding on one is evaluated again when another changes.
    void inputsChanged();
    // Emitted once the new background, border colour and width are all stored, so a slot reads a
    // matching set.
    void resultChanged();

private:
    void recompute();

    // Not owned; it turns null when the object is destroyed.
    QPointer<ThemeColors> m_colors;
    QMetaObject::Connection m_colorsConnection;
    Type m_type = Type::Plain;
    bool m_selected = false;
    bool m_interacting = false;
    // Invalid until the first recompute() with colours, so that run always emits resultChanged.
    QColor m_background;
    QColor m_borderColor;
    // Kept apart from the colour, which cannot tell a fully transparent border from none.
    bool m_hasBorder = false;
};
