#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QQuickItem;

// The colour and size that icons take unless they set their own, handed down the item tree:
// an item that sets `IconTheme.color` or `IconTheme.size` gives them to every icon below it
// (a card gives its icons the primary colour at size 20). The nearest setting above wins.
class IconTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("IconTheme is only available as an attached property.")
    QML_ATTACHED(IconTheme)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY changed)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY changed)
    Q_PROPERTY(qreal size READ size WRITE setSize RESET resetSize NOTIFY changed)

public:
    static constexpr qreal defaultSize = 24;

    explicit IconTheme(QObject *object);

    static IconTheme *qmlAttachedProperties(QObject *object);

    QColor color() const { return m_color.value_or(QColor()); }
    void setColor(const QColor &color);
    void resetColor();
    bool hasColor() const { return m_color.has_value(); }
    qreal size() const { return m_size.value_or(defaultSize); }
    void setSize(qreal size);
    void resetSize();

signals:
    void changed();

private:
    void resolve();
    void ownValuesChanged();
    template <typename Sender, typename Signal> void watch(Sender *sender, Signal signal)
    {
        m_watches.push_back(connect(sender, signal, this, &IconTheme::resolve));
    }

    QPointer<QQuickItem> m_item;
    std::optional<QColor> m_ownColor;
    std::optional<qreal> m_ownSize;
    std::optional<QColor> m_color;
    std::optional<qreal> m_size;
    std::vector<QMetaObject::Connection> m_watches;
};
