/*
 * Writes what the commands produce: plain lines and JSON go to standard output as UTF-8, and
 * errors go to standard error in the local 8-bit encoding with a "vtxctl:" prefix.
 */
#include "vtxctl/output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace output {

void line(const QString& text) {
    std::fputs(text.toUtf8().append('\n').constData(), stdout);
}

void json(const QJsonValue& value) {
    // Anything that is not an array is written as an object, so a scalar value comes out as an
    // empty object.
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    std::fputs(document.toJson(QJsonDocument::Indented).constData(), stdout);
}

void error(const QString& text) {
    std::fputs(QStringLiteral("vtxctl: %1\n").arg(text).toLocal8Bit().constData(), stderr);
}

} // namespace output
