#pragma once

#include "views/panel_page/panel_page_model.h"
#include "views/shop/shop_api.h"
#include "widgets/navigation/snack_messenger.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

// One order with its payment: the order and the panel's payment methods, the amounts with
// the chosen method's fee, the checkout that hands the payment link to the system browser
// (then asks the page for the waiting dialog), and cancelling after a confirmation. A
// checkout that the panel reports as paid ends the page with true (finished).
class OrderDetailModel : public PanelPageModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString tradeNo MEMBER m_tradeNo NOTIFY tradeNoChanged)
    Q_PROPERTY(SnackMessenger *messenger MEMBER m_messenger NOTIFY messengerChanged)
    Q_PROPERTY(bool hasOrder READ hasOrder NOTIFY orderChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY orderChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY orderChanged)
    // {label, value} pairs of the order's card, two per row.
    Q_PROPERTY(QVariantList facts READ facts NOTIFY orderChanged)
    // {id, name, selected} per payment method, in the panel's order.
    Q_PROPERTY(QVariantList methods READ methods NOTIFY amountsChanged)
    // {label, value} of the amount lines above the amount to pay.
    Q_PROPERTY(QVariantList amountLines READ amountLines NOTIFY amountsChanged)
    Q_PROPERTY(QString payableText READ payableText NOTIFY amountsChanged)
    Q_PROPERTY(QString payButtonText READ payButtonText NOTIFY amountsChanged)
    Q_PROPERTY(bool canPay READ canPay NOTIFY amountsChanged)
    Q_PROPERTY(bool paying READ paying NOTIFY payingChanged)

public:
    explicit OrderDetailModel(QObject *parent = nullptr);

    void setApi(ShopApi *api) { m_api = api; }

    bool hasOrder() const { return m_order.has_value(); }
    bool pending() const;
    QString statusText() const;
    QVariantList facts() const;
    QVariantList methods() const;
    QVariantList amountLines() const;
    qint64 fee() const;
    qint64 payable() const;
    QString payableText() const;
    QString payButtonText() const;
    // The pay bar: a pending order and at least one method.
    bool canPay() const { return pending() && !m_methods.empty(); }
    bool paying() const { return m_paying; }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    Q_INVOKABLE void selectMethod(qint64 methodId);
    Q_INVOKABLE void pay();
    // The cancel button: asks the page for the confirmation.
    Q_INVOKABLE void requestCancel();
    Q_INVOKABLE void confirmCancel(bool confirmed);

signals:
    void tradeNoChanged();
    void messengerChanged();
    void orderChanged();
    void amountsChanged();
    void payingChanged();
    void cancelConfirmationRequested();
    // The payment page is open in the browser: the page shows the waiting dialog.
    void paymentWaitRequested();
    // The panel reported the order paid at checkout: the page closes with true.
    void finished(bool paid);

private:
    ShopApi *api() const;
    QCoro::Task<> runLoad();
    QCoro::Task<> runPay(QString tradeNo, qint64 methodId);
    QCoro::Task<> runCancel(QString tradeNo);
    void setPaying(bool paying);
    void notify(const QString &text) const;

    QPointer<ShopApi> m_api;
    QPointer<SnackMessenger> m_messenger;
    QString m_tradeNo;
    std::optional<OrderDetail> m_order;
    std::vector<PaymentMethod> m_methods;
    std::optional<qint64> m_selectedMethod;
    bool m_paying = false;
};
