/*
 * Sorts the raw arguments into a CommandLine, answers --help and --version from it, and turns
 * paths of existing files into URLs. KeepStandardStreams() comes first in a run, as its result
 * tells AnswerInformationOptions() whether stdout can be written at all.
 */
#include "ui/app/command_line.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ferulo::ui {

namespace {
// These take their value as a separate argument, which the parser must skip with them; otherwise
// "xcb" in "-platform xcb" would be opened as a URL.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("-platform"),
    QStringLiteral("-platformpluginpath"),
    QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"),
    QStringLiteral("-qwindowgeometry"),
    QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"),
    QStringLiteral("-display"),
    QStringLiteral("-geometry"),
    QStringLiteral("-style"),
    QStringLiteral("-stylesheet"),
    QStringLiteral("-session"),
    QStringLiteral("-name"),
    QStringLiteral("-title"),
    QStringLiteral("-qmljsdebugger"),
};
const char kUsage[] =
    "使い方: ferulo [--profile フォルダ] [URL またはファイル ...]\n"
    "\n"
    "  --profile フォルダ    設定、セッション、履歴を置くフォルダ\n"
    "  --webEngineArgs ...   これより後の引数はページエンジンに渡します\n"
    "  --version             版数を表示して終了します\n"
    "  --help                この説明を表示して終了します\n";
}  // namespace

CommandLine ParseCommandLine(const QStringList& argv) {
    CommandLine result;
    for (int i = 1; i < argv.size(); ++i) {
        const QString& arg = argv[i];
        if (arg == QLatin1String("--webEngineArgs")) {
            result.engineArguments = argv.mid(i + 1);
            break;
        }
        if (arg == QLatin1String("--version")) {
            result.showVersion = true;
        } else if (arg == QLatin1String("--help")) {
            result.showHelp = true;
        } else if (arg == QLatin1String("--profile")) {
            // As the last argument, --profile has no value and is ignored; profileOption keeps
            // what it had.
            if (i + 1 < argv.size())
                result.profileOption = argv[++i];
        } else if (arg.startsWith(QLatin1String("--profile="))) {
            // 10 is the length of "--profile=", so "--profile=/tmp/a" leaves "/tmp/a".
            result.profileOption = arg.mid(10);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // Qt's own options (-platform xcb) and options of later versions; no URL starts so.
            if (kQtOptionsWithValue.contains(arg))
                ++i;
        } else {
            result.arguments.append(arg);
        }
    }
    return result;
}

QString ArgumentToUrl(const QString& argument, const QString& workingDir) {
    QString path = argument;
    // Quotes are dropped only for the file lookup; an argument that names no file goes back with
    // them.
    path.remove(QLatin1Char('"'));
    if (path.isEmpty())
        return argument;
    const QFileInfo info(QDir(workingDir), path);
    if (!info.exists())
        return argument;
    return QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
}

bool KeepStandardStreams() {
    bool stdoutOpen = true;
    // Upwards from 0, so that every lower number is already taken when open() picks the lowest
    // free one.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        ::open("/dev/null", O_RDWR | O_NOCTTY);  // takes the lowest free number: this one
        if (fd == STDOUT_FILENO)
            stdoutOpen = false;
    }
    return stdoutOpen;
}

std::optional<int> AnswerInformationOptions(const CommandLine& commandLine, bool stdoutOpen) {
    if (!commandLine.showHelp && !commandLine.showVersion)
        return std::nullopt;
    // Stands for the closed stdout, where no write is tried that could set errno.
    int error = EBADF;
    if (stdoutOpen) {
        // With both options given, the help wins.
        std::fputs(commandLine.showHelp ? kUsage : "Ferulo " FERULO_VERSION "\n", stdout);
        // A full disk or a closed pipe must not pass for an answer that was given.
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return 0;
        error = errno;
    }
    std::fprintf(stderr, "ferulo: 標準出力に書き込めません (%s)\n", std::strerror(error));
    return 1;
}

}  // namespace ferulo::ui
