/*
 * Tries the trimmed name against two quoting patterns and falls back to it unchanged.
 */
#include "platform/dialogs/typed_name.h"

#include <QRegularExpression>

std::optional<QString> typedName(const QString& field)
{
    const QString name = field.trimmed();
    static const QRegularExpression quoted(QStringLiteral(R"re(^"([^"]*)"$)re"));
    // `""` matches too and gives an empty name, not nullopt.
    if (const QRegularExpressionMatch one = quoted.match(name); one.hasMatch()) return one.captured(1);
    static const QRegularExpression several(QStringLiteral(R"re(^"[^"]*"(\s*"[^"]*")+$)re"));
    if (several.match(name).hasMatch()) return std::nullopt;
    return name;
}
