/*
 * Keeps the text of Qt messages other than debug and info, while still passing each message to the
 * earlier handler.
 */
#include "ScriptedRun.h"

#include <QtGlobal>

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        g_warnings.append(message);
    }
    if (g_previous != nullptr) {
        g_previous(type, context, message);
    }
}

}  // namespace

void collectWarnings() {
    // Call once: a second call would store onMessage as its own predecessor.
    g_previous = qInstallMessageHandler(onMessage);
}

QStringList collectedWarnings() {
    return g_warnings;
}
