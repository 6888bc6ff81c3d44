/*
 * The base validator accepts every text; subclasses override validate to report errors.
 */
#include "widgets/inputs/input_validator.h"

InputValidator::InputValidator(QObject *parent)
    : QObject(parent)
{
}

QString InputValidator::validate(const QString &) const
{
    return {};
}
