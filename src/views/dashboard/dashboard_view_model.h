#pragma once

#include "views/dashboard/dashboard_context.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The dashboard page: the cards shown in the stored order, the cards that can be added, the
// column count for the page's width, the title, the proxy's running state and edit mode.
// Card kinds travel as the values of DashboardWidget. Does nothing until `context` is set.
class DashboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewWidthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY viewWidthChanged)
    Q_PROPERTY(QVariantList shownCards READ shownCards NOTIFY cardsChanged)
    Q_PROPERTY(QVariantList addableCards READ addableCards NOTIFY cardsChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString customTitle READ customTitle NOTIFY titleChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)

public:
    explicit DashboardViewModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    int columns() const;
    QVariantList shownCards() const;
    QVariantList addableCards() const;
    QString title() const;
    QString customTitle() const;
    bool running() const;
    bool editing() const { return m_editing; }

    // The add sheet's "+": the page's editable grid appends the card.
    Q_INVOKABLE void requestAdd(int kind) { emit addRequested(kind); }
    // The edit button: leaving edit mode stores `order` (the editable grid's cards) first;
    // without one (null: no edit grid) the stored cards stay as they are.
    Q_INVOKABLE void toggleEditing(const QVariant &order);
    // A back action in edit mode: stores `order` as above and leaves edit mode.
    Q_INVOKABLE void leaveEditing(const QVariant &order);
    // Stores the cards in this order once the current frame is done.
    Q_INVOKABLE void save(const QVariantList &order);
    // The title dialog's result: an empty text removes the custom title.
    Q_INVOKABLE void updateTitle(const QString &title);

signals:
    void contextChanged();
    void viewWidthChanged();
    void cardsChanged();
    void titleChanged();
    void runningChanged();
    void editingChanged();
    void addRequested(int kind);

private:
    static void store(DashboardContext &context, const QVariantList &order);

    QPointer<DashboardContext> m_context;
    double m_viewWidth = 0;
    bool m_editing = false;
};
