/*
 * Exposes nine text styles to QML as read-only font properties that depend on a single number, the
 * scale. Each getter forwards to font(), which computes the result anew, and one shared signal
 * tells bindings to read all of them again. Theme owns the instance and feeds it the scale.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The type scale of the interface at the current text scale. Sizes, weights and letter
// spacing follow the Material 3 type scale; every size is multiplied by the text scale.
class TextTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The text theme comes from Theme")
    Q_PROPERTY(QFont titleLarge READ titleLarge NOTIFY changed)
    Q_PROPERTY(QFont titleMedium READ titleMedium NOTIFY changed)
    Q_PROPERTY(QFont titleSmall READ titleSmall NOTIFY changed)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge NOTIFY changed)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium NOTIFY changed)
    Q_PROPERTY(QFont bodySmall READ bodySmall NOTIFY changed)
    Q_PROPERTY(QFont labelLarge READ labelLarge NOTIFY changed)
    Q_PROPERTY(QFont labelMedium READ labelMedium NOTIFY changed)
    Q_PROPERTY(QFont labelSmall READ labelSmall NOTIFY changed)

public:
    // The enumerators index the metrics table behind font(), so adding or moving one means
    // changing the table in step.
    enum class Style {
        titleLarge,
        titleMedium,
        titleSmall,
        bodyLarge,
        bodyMedium,
        bodySmall,
        labelLarge,
        labelMedium,
        labelSmall
    };

    explicit TextTheme(QObject *parent = nullptr);

    // Emits changed() unless the factor is practically the same as the current one.
    void setScale(double factor);
    double scale() const { return m_scale; }
    QFont font(Style style) const;

    QFont titleLarge() const { return font(Style::titleLarge); }
    QFont titleMedium() const { return font(Style::titleMedium); }
    QFont titleSmall() const { return font(Style::titleSmall); }
    QFont bodyLarge() const { return font(Style::bodyLarge); }
    QFont bodyMedium() const { return font(Style::bodyMedium); }
    QFont bodySmall() const { return font(Style::bodySmall); }
    QFont labelLarge() const { return font(Style::labelLarge); }
    QFont labelMedium() const { return font(Style::labelMedium); }
    QFont labelSmall() const { return font(Style::labelSmall); }

signals:
    void changed();

private:
    // Also serves Theme as the record of the last factor applied: at the initial 1.0, a first
    // factor of 1 triggers no signal.
    double m_scale = 1.0;
};
