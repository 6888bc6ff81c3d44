#pragma once

#include "widgets/inputs/input_validator.h"

#include <QObject>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What a list row does when tapped, chosen by the kind of delegate it is given: a plain row
// (this base class, or no delegate at all) runs its own tap; the others below flip a switch,
// ask for a text or an option, open a sub page or pick a radio value. A delegate reports the
// user's answer with its `changed` signal and never changes its own value: the screen stores
// the answer and gives the row a new value.
class Delegate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind CONSTANT)

public:
    enum Kind { Plain, Switch, Input, Options, Open, Radio };
    Q_ENUM(Kind)

    explicit Delegate(QObject *parent = nullptr);

    virtual Kind kind() const { return Plain; }
};

// A switch row. A row whose delegate has no `changed` handler is drawn disabled and ignores
// taps; with one, a tap anywhere on the row reports the flipped value.
class SwitchDelegate : public Delegate, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY interactiveChanged)

public:
    explicit SwitchDelegate(QObject *parent = nullptr);

    Kind kind() const override { return Switch; }
    bool value() const { return m_value; }
    void setValue(bool value);
    // Whether anyone listens to `changed`.
    bool interactive() const { return m_interactive; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void valueChanged();
    void interactiveChanged();
    void changed(bool value);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void updateInteractive();

    bool m_value = false;
    bool m_interactive = false;
};

// An input row: a tap asks for a text in the input dialog, and `changed` reports the
// submitted text, the reset value, or nothing (undefined) when the dialog was dismissed.
class InputDelegate : public Delegate {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    Q_PROPERTY(QString value MEMBER m_value NOTIFY valueChanged)
    Q_PROPERTY(QString suffixText MEMBER m_suffixText NOTIFY suffixTextChanged)
    Q_PROPERTY(InputValidator *validator MEMBER m_validator NOTIFY validatorChanged)
    // Undefined means no reset value.
    Q_PROPERTY(QVariant resetValue MEMBER m_resetValue NOTIFY resetValueChanged)

public:
    explicit InputDelegate(QObject *parent = nullptr);

    Kind kind() const override { return Input; }

signals:
    void titleChanged();
    void valueChanged();
    void suffixTextChanged();
    void validatorChanged();
    void resetValueChanged();
    void changed(const QVariant &value);

private:
    QString m_title;
    QString m_value;
    QString m_suffixText;
    InputValidator *m_validator = nullptr;
    QVariant m_resetValue;
};

// An options row: a tap asks for one of `options` in the options dialog, and `changed`
// reports the chosen option, or nothing (undefined) when the dialog was dismissed.
class OptionsDelegate : public Delegate {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList options MEMBER m_options NOTIFY optionsChanged)
    // The display text of each option; the option's own text form when not given.
    Q_PROPERTY(QVariantList optionTexts MEMBER m_optionTexts NOTIFY optionTextsChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    Q_PROPERTY(QVariant value MEMBER m_value NOTIFY valueChanged)

public:
    explicit OptionsDelegate(QObject *parent = nullptr);

    Kind kind() const override { return Options; }

signals:
    void optionsChanged();
    void optionTextsChanged();
    void titleChanged();
    void valueChanged();
    void changed(const QVariant &value);

private:
    QVariantList m_options;
    QVariantList m_optionTexts;
    QString m_title;
    QVariant m_value;
};

// A row that opens `page` as an extended view: a side sheet in the wide layouts (at most
// `maxWidth` wide, 0 meaning the default bound; the backdrop blurred when `blur`), a pushed
// page in the mobile layout. With `wrapInScaffold` the page gets a title bar with `title` and
// the items of the `actions` components.
class OpenDelegate : public Delegate {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent *page MEMBER m_page NOTIFY pageChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    Q_PROPERTY(double maxWidth MEMBER m_maxWidth NOTIFY maxWidthChanged)
    Q_PROPERTY(QVariantList actions MEMBER m_actions NOTIFY actionsChanged)
    Q_PROPERTY(bool blur MEMBER m_blur NOTIFY blurChanged)
    Q_PROPERTY(bool wrapInScaffold MEMBER m_wrapInScaffold NOTIFY wrapInScaffoldChanged)

public:
    explicit OpenDelegate(QObject *parent = nullptr);

    Kind kind() const override { return Open; }

signals:
    void pageChanged();
    void titleChanged();
    void maxWidthChanged();
    void actionsChanged();
    void blurChanged();
    void wrapInScaffoldChanged();

private:
    QQmlComponent *m_page = nullptr;
    QString m_title;
    double m_maxWidth = 0;
    QVariantList m_actions;
    bool m_blur = true;
    bool m_wrapInScaffold = true;
};

// A radio row: marked when `value` equals `groupValue`; a tap reports `value`.
class RadioDelegate : public Delegate {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value MEMBER m_value NOTIFY valueChanged)
    Q_PROPERTY(QVariant groupValue MEMBER m_groupValue NOTIFY groupValueChanged)
    Q_PROPERTY(bool checked READ checked NOTIFY checkedChanged)

public:
    explicit RadioDelegate(QObject *parent = nullptr);

    Kind kind() const override { return Radio; }
    bool checked() const;

signals:
    void valueChanged();
    void groupValueChanged();
    void checkedChanged();
    void changed(const QVariant &value);

private:
    QVariant m_value;
    QVariant m_groupValue;
};
