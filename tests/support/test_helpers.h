// Small helpers the window tests share.
#pragma once
#include "recorders.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestHelpers {

inline QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// A config.ini that sets only the language.
inline QByteArray language(const QString &lang)
{
    return QStringLiteral("[config]\r\nLang=%1\r\n").arg(lang).toLatin1();
}

// The prompts of the boxes shown so far, in order.
inline QStringList boxTexts(const MsgBoxRecorder &r)
{
    QStringList l;
    for (const auto &c : r.calls)
        l << c.prompt;
    return l;
}

} // namespace TestHelpers
