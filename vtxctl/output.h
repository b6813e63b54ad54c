#pragma once

#include <QJsonValue>
#include <QString>

// What the commands print on standard output.
namespace output {

void line(const QString& text);
// The whole of a --json answer, indented.
void json(const QJsonValue& value);
// A one-line reason on standard error ("vtxctl: ...").
void error(const QString& text);

} // namespace output
