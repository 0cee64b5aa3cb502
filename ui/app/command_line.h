// Ferulo's own command line: `ferulo [--profile DIR] [URL or file path ...]`. Engine options
// follow --webEngineArgs and are left to the engine.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ferulo::ui {

struct CommandLine {
    bool showVersion = false;  // --version
    bool showHelp = false;     // --help
    QString profileOption;
    QStringList arguments;        // one URL or path each, as given
    QStringList engineArguments;  // what follows --webEngineArgs
};

CommandLine ParseCommandLine(const QStringList& argv);

// Puts /dev/null on each of stdin, stdout and stderr that the caller closed, so that no pipe or
// socket made later takes its number and gets what is written there. False when stdout was
// closed. Call it before anything opens a file.
bool KeepStandardStreams();

// Prints the usage for --help or the version for --version and returns the exit code: 1 when
// the text could not be written (stdoutOpen false: the caller closed it). nullopt for a start.
std::optional<int> AnswerInformationOptions(const CommandLine& commandLine, bool stdoutOpen);

// A path to an existing file becomes a file URL (relative to workingDir); anything else is
// returned unchanged.
QString ArgumentToUrl(const QString& argument, const QString& workingDir);

}  // namespace ferulo::ui
