#pragma once

#include "AdminTool.h"

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace vorn::test {

// vornst-cli on the installation of `tool`: `--root` with its root, then `args`; `input` is
// given on the standard input, which is then closed; `environment` is set besides the
// tool's lock folder.
inline ToolResult RunCli(const AdminTool& tool, const QStringList& args,
                         const QByteArray& input = {},
                         const QMap<QString, QString>& environment = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORN_LOCK_DIR"), tool.dir());
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORN_CLI_PROGRAM),
            QStringList{QStringLiteral("--root"), tool.root()} + args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace vorn::test
