// Ferulo's own command line: `ferulo [--profile DIR] [URL or file path ...]`. Engine options
// follow --webEngineArgs and are left to the engine.
#pragma once

#include <QString>
#include <QStringList>

namespace ferulo::ui {

struct CommandLine {
    bool showVersion = false;  // --version
    bool showHelp = false;     // --help
    QString profileOption;
    QStringList arguments;        // one URL or path each, as given
    QStringList engineArguments;  // what follows --webEngineArgs
};

CommandLine ParseCommandLine(const QStringList& argv);

// Prints the version or the usage for --version or --help and returns true; false for a start.
bool AnswerInformationOptions(const CommandLine& commandLine);

// A path to an existing file becomes a file URL (relative to workingDir); anything else is
// returned unchanged.
QString ArgumentToUrl(const QString& argument, const QString& workingDir);

}  // namespace ferulo::ui
