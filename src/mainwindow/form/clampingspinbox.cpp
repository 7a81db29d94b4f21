// The form's spin boxes that clamp a number typed past a bound instead of dropping it.

#include "mainwindow/form/clampingspinbox.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

int decimalsOf(const QSpinBox &)
{
    return 0;
}
int decimalsOf(const QDoubleSpinBox &box)
{
    return box.decimals();
}

// The number a box's text holds when it is a plain one: an optional sign, digits and, where the
// box has decimals, the locale's decimal point with at most that many digits after it. The
// box's prefix and suffix do not count.
template <typename Box>
std::optional<double> plainNumber(QString text, const Box &box)
{
    if (!box.prefix().isEmpty() && text.startsWith(box.prefix()))
        text.remove(0, box.prefix().size());
    if (!box.suffix().isEmpty() && text.endsWith(box.suffix()))
        text.chop(box.suffix().size());
    text = text.trimmed();

    const QChar point = box.locale().decimalPoint();
    QString pattern = QStringLiteral("[+-]?[0-9]+");
    if (decimalsOf(box) > 0)
        pattern += QStringLiteral("(%1[0-9]{0,%2})?")
                       .arg(QRegularExpression::escape(QString(point)))
                       .arg(decimalsOf(box));
    if (!QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch())
        return std::nullopt;

    text.replace(point, QLatin1Char('.'));
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// The bound that a plain number in the text has passed, if it has passed one.
template <typename Box>
std::optional<double> passedBound(const QString &text, const Box &box)
{
    const std::optional<double> number = plainNumber(text, box);
    const double minimum = box.minimum();
    const double maximum = box.maximum();
    if (number && (*number < minimum || *number > maximum))
        return std::clamp(*number, minimum, maximum);
    return std::nullopt;
}

// Qt refuses a number past the maximum outright (Invalid) and one below the minimum only for
// now (Intermediate); past either it is let through as Intermediate, for fixup to bound.
template <typename Box>
QValidator::State keepPastBound(QValidator::State state, const QString &text, const Box &box)
{
    return state == QValidator::Invalid && passedBound(text, box) ? QValidator::Intermediate
                                                                  : state;
}

} // namespace

ClampingSpinBox::ClampingSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

QValidator::State ClampingSpinBox::validate(QString &input, int &pos) const
{
    return keepPastBound(QSpinBox::validate(input, pos), input, *this);
}

void ClampingSpinBox::fixup(QString &input) const
{
    QSpinBox::fixup(input);
    if (const std::optional<double> bound = passedBound(input, *this))
        input = prefix() + textFromValue(int(*bound)) + suffix();
}

ClampingDoubleSpinBox::ClampingDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

QValidator::State ClampingDoubleSpinBox::validate(QString &input, int &pos) const
{
    return keepPastBound(QDoubleSpinBox::validate(input, pos), input, *this);
}

void ClampingDoubleSpinBox::fixup(QString &input) const
{
    QDoubleSpinBox::fixup(input);
    if (const std::optional<double> bound = passedBound(input, *this))
        input = prefix() + textFromValue(*bound) + suffix();
}
