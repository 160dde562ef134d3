#include "shell/CommandLine.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <array>

#ifndef HORAVANE_VERSION
#define HORAVANE_VERSION "0"
#endif

namespace {

// Options that Qt's application object takes itself and that are followed by a value; they are left to it.
constexpr std::array kQtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "name",
};

bool isQtOptionWithValue(const QString& argument) {
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    if (name.contains(QLatin1Char('='))) {
        return false;   // "-style=fusion" carries its value
    }
    for (const char* option : kQtOptionsWithValue) {
        if (name == QLatin1String(option)) {
            return true;
        }
    }
    return false;
}

}   // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return parse(arguments);
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine result;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
                // The first informational request wins; nothing else on the line matters then.
                if (result.action == Action::Run) {
                    result.action = Action::PrintVersion;
                }
            } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
                if (result.action == Action::Run) {
                    result.action = Action::PrintHelp;
                }
            } else if (argument == QLatin1String("--preview")) {
                if (result.action != Action::Run) {
                    ++i;
                } else if (i + 1 < arguments.size()) {
                    result.action = Action::Preview;
                    result.previewPackage = QDir::cleanPath(QFileInfo(arguments[++i]).absoluteFilePath());
                } else {
                    result.action = Action::Error;
                    result.badArgument = argument;
                }
            } else if (argument == QLatin1String("--quit-after-launch")) {
                result.quitAfterLaunch = true;
            } else if (isQtOptionWithValue(argument)) {
                ++i;   // Qt's option and its value stay on the line for Qt
            } else if (argument.startsWith(QLatin1String("--"))) {
                if (result.action == Action::Run) {
                    result.action = Action::Error;
                    result.badArgument = argument;
                }
            }
            // Other single-dash words are Qt's own switches ("-reverse"); Qt reads them.
            continue;
        }
        result.folders << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
    }
    return result;
}

QString CommandLine::versionText() { return QStringLiteral("horaVane " HORAVANE_VERSION "\n"); }

QString CommandLine::helpText() {
    return QStringLiteral(
        "Usage: horavane [options] [folder...]\n"
        "       horavane --preview PACKAGE\n"
        "\n"
        "Corrects the capture dates, time zones and locations of photos and movies.\n"
        "\n"
        "Arguments:\n"
        "  folder             a folder of photos and movies to open at start\n"
        "\n"
        "Options:\n"
        "  --preview PACKAGE  show a stored state's picture and summary in a window of\n"
        "                     its own; nothing is opened, restored or written\n"
        "  -h, --help         show this text and quit\n"
        "  -v, --version      show the version and quit\n");
}
