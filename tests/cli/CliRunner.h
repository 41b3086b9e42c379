#pragma once
// Runs build/bin/norv-cli with arguments and captures its output and exit status.
#include "common/TestPaths.h"
#include <QProcess>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace testutil {

struct CliResult {
  int status = -1;
  std::string out, err;
};

// `inChild` runs in the child before norv-cli starts (limits of the child only).
inline CliResult runCli(const std::vector<std::string>& args, const std::string& stdinText = {},
                        const std::function<void()>& inChild = {}) {
  QProcess p;
  if (inChild) p.setChildProcessModifier(inChild);
  QStringList a;
  for (const auto& s : args) a << QString::fromStdString(s);
  const char* bin = std::getenv("NORV_BIN_DIR");
  p.start(QString::fromUtf8(bin ? std::string(bin) : testutil::binDir()) + "/norv-cli", a);
  p.waitForStarted();
  if (!stdinText.empty()) p.write(stdinText.data(), qint64(stdinText.size()));
  p.closeWriteChannel();
  p.waitForFinished(120000);
  CliResult r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

}  // namespace testutil
