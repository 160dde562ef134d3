#include "media/writing/ExifToolDriver.h"

#include "media/AppHub.h"
#include "media/SaveContext.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/DateFormatter.h"
#include "platform/Localized.h"
#include "platform/SupportFolder.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

Q_LOGGING_CATEGORY(lcExifTool, "horavane.media.exiftool")

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// No summary or "{ready}" line comes near this length; the rest of a longer line is dropped, so that a child
// printing without line breaks cannot fill memory.
constexpr qsizetype kMaxOutputLineBytes = 64 * 1024;
constexpr std::size_t kReadChunkBytes = 64 * 1024;
// ExifTool polls its argument file every 10 ms and leaves soon after "-stay_open false"; a child still there
// after this is terminated, and one still there after as long again is killed.
constexpr auto kExitGrace = 1000ms;

const QString kZeroAccuracySetting = QStringLiteral("setPositioningErrorsToZeroOnChange");
const QString kSupportStamps = QStringLiteral("supportStamps");

// The XMP tag that takes each prepared full stamp of tempCache "supportStamps".
struct XmpStampTag {
    const char* key;
    const char* tag;
};
constexpr XmpStampTag kXmpStampTags[] = {
    // stamp key                ExifTool tag
    {"ExifDateTimeDigitized", "-XMP-exif:DateTimeDigitized"},
    {"ExifDateTimeOriginal", "-XMP-exif:DateTimeOriginal"},
    {"PhotoshopDateCreated", "-XMP-photoshop:DateCreated"},
    {"TiffDateTime", "-XMP-tiff:DateTime"},
    {"XmpCreateDate", "-XMP-xmp:CreateDate"},
    {"XmpMetadataDate", "-XMP-xmp:MetadataDate"},
    {"XmpModifyDate", "-XMP-xmp:ModifyDate"},
};

QString fixed14(double value) { return QString::asprintf("%0.14f", value); }
QString fixed6(double value) { return QString::asprintf("%f", value); }
// A stored coordinate's own text: the shortest digits that give the value back, never in exponent form.
QString storedText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

// What the track of the source's group knows at the source's time.
struct TrackValues {
    std::optional<double> elevation;
    std::optional<double> accuracy;
};

TrackValues trackValuesFor(const MySinglePic& source) {
    const MySinglePic* owner = source.bundleMasterImage() ? source.bundleMasterImage() : &source;
    if (!owner->location().isLocationFromTrack()) {
        return {};
    }
    const std::optional<GPXPointInfos> point = SaveContext::current(*owner).infosForPic(*owner);
    if (!point) {
        return {};   // the track is gone: nothing is known, so nothing is written
    }
    TrackValues values;
    if (point->elevation != GPXPointInfos::kUnknown) {
        values.elevation = point->elevation;
    }
    if (point->hAcc != GPXPointInfos::kUnknown) {
        values.accuracy = point->hAcc;
    }
    return values;
}

bool zeroesAccuracyOnChange(const MySinglePic& pic) {
    return SaveContext::current(pic).userDefaults().boolForKey(kZeroAccuracySetting);
}

bool isPng(const MySinglePic& pic) { return pic.fileFormatType() == FileFormat::kPng; }

// The path with its extension replaced by "xmp" (appended when it has none).
QString sidecarPathFor(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot > slash + 1 ? path.left(dot) : path;
    return base + QStringLiteral(".xmp");
}

// ExifTool reads its argument file line by line and has no escape that keeps every character (its "#[CSTR]"
// lines turn "$" and "@" into "\$" and "\@"), and a path with a line break would both inject arguments and let
// ExifTool's messages print whole lines of our choosing. Such arguments are refused, as are relative paths,
// which ExifTool could take for options.
bool isSafeArgument(const QString& argument) { return !argument.contains(u'\n') && !argument.contains(u'\r'); }

QString visibleText(QString text) {
    return text.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
}

bool isWholeChangeLine(const QString& line) {
    const QString summary = line.trimmed();
    return summary == QLatin1String("1 image files updated") || summary == QLatin1String("1 image files created");
}

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The start of a process in clock ticks after boot (field 22 of /proc/<pid>/stat) and its parent (field 4): with
// its id, the start names one process for as long as the system runs. None when there is no such process.
struct ProcessFacts {
    pid_t parent = 0;
    uint64_t start = 0;
};

std::optional<ProcessFacts> processFacts(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray stat = file.readAll();
    // The command name in parentheses may hold spaces and parentheses itself: the fields follow the last ")".
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');   // fields[0] is field 3, the state
    constexpr qsizetype kParent = 4 - 3;
    constexpr qsizetype kStart = 22 - 3;
    if (fields.size() <= kStart) {
        return std::nullopt;
    }
    bool parentOk = false;
    bool startOk = false;
    ProcessFacts facts{static_cast<pid_t>(fields[kParent].toLongLong(&parentOk)), fields[kStart].toULongLong(&startOk)};
    return parentOk && startOk ? std::optional<ProcessFacts>(facts) : std::nullopt;
}

// The beginning of this process's argument file names: "exiftool-<pid>-<start>-".
QString argsFileStem() {
    static const QString stem = [] {
        const pid_t self = ::getpid();
        const std::optional<ProcessFacts> facts = processFacts(self);
        return QStringLiteral("exiftool-%1-%2-").arg(self).arg(facts ? facts->start : 0);
    }();
    return stem;
}

// The argument file an ExifTool process reads ("-@ FILE" among its arguments); empty for any other process.
QString argumentFileReadBy(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> arguments = file.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-@") {
            return QFile::decodeName(arguments[i + 1]);
        }
    }
    return {};
}

}   // namespace

XtController::~XtController() { cleanup(); }

// ---- Process and argument file.

bool XtController::createArgsFile() {
    removeArgsFile();
    const QString folder = platform::runtimeFolderPath();
    if (folder.isEmpty()) {
        qCWarning(lcExifTool) << "no private runtime folder for the argument file";
        return false;
    }
    // A unique name per child (concurrent runs and several instances never share a file) that names the process
    // which made it, so that a later start can tell a leftover from a file in use.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(argsFileStem() + QStringLiteral("XXXXXX.args")));
    // mkostemps creates the file exclusively with mode 0600.
    const int fd = ::mkostemps(name.data(), 5, O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcExifTool) << "cannot create an argument file in" << folder << std::strerror(errno);
        return false;
    }
    m_argsFd = fd;
    m_argsPath = QFile::decodeName(name);
    return true;
}

void XtController::removeArgsFile() {
    if (m_argsFd >= 0) {
        ::close(m_argsFd);
        m_argsFd = -1;
    }
    if (!m_argsPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_argsPath).constData());
        m_argsPath.clear();
    }
}

bool XtController::startTool() {
    stopChild();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (program.isEmpty()) {
        failCommand(platform::localized(QStringLiteral("xTErrorToolNotFound")));
        return false;
    }
    if (!createArgsFile()) {
        failCommand(platform::localized(QStringLiteral("xTErrorArgsFile")).arg(platform::runtimeFolderPath()));
        return false;
    }
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        failCommand(platform::localized(QStringLiteral("xTErrorToolStart")).arg(systemErrorText(errno)));
        return false;
    }

    // Everything the child needs is made before the fork: after it, only calls that are safe in the child of a
    // process with threads.
    QByteArray programBytes = QFile::encodeName(program);
    QByteArray argsBytes = QFile::encodeName(m_argsPath);
    char stayOpen[] = "-stay_open";
    char yes[] = "true";
    char readFile[] = "-@";
    char* argv[] = {programBytes.data(), stayOpen, yes, readFile, argsBytes.data(), nullptr};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // ExifTool ends when this thread's process dies, by an interrupt: it then removes a temporary file it is
        // writing and finishes a rename it has begun, so that a file it writes is never left half done.
        ::prctl(PR_SET_PDEATHSIG, SIGINT);
        if (::getppid() != parent) {
            ::_exit(127);   // the parent died before the request was made
        }
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(output[1], STDOUT_FILENO) < 0 ||
            ::dup2(output[1], STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        // The save thread may block or ignore signals; the child starts with the defaults.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (const int signal : {SIGPIPE, SIGTERM, SIGINT}) {
            ::sigaction(signal, &standard, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(programBytes.constData(), argv, environ);
        ::_exit(127);
    }
    const int forkError = errno;
    ::close(output[1]);
    if (pid < 0) {
        ::close(output[0]);
        removeArgsFile();
        failCommand(platform::localized(QStringLiteral("xTErrorToolStart")).arg(systemErrorText(forkError)));
        return false;
    }
    m_pid = pid;
    m_outputFd = output[0];
    m_pendingOutput.clear();
    qCDebug(lcExifTool) << "started" << program << "pid" << pid << "with" << m_argsPath;
    return true;
}

bool XtController::isToolRunning() {
    if (m_pid == 0) {
        return false;
    }
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(m_pid, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) {
        return true;
    }
    qCDebug(lcExifTool) << "child" << m_pid << "has ended";
    m_pid = 0;   // reaped (or not ours to reap any more)
    stopChild();
    return false;
}

void XtController::reapChild(std::chrono::milliseconds grace) {
    const auto waitFor = [this](std::chrono::milliseconds span) {
        const auto deadline = Clock::now() + span;
        for (;;) {
            int status = 0;
            const pid_t reaped = ::waitpid(m_pid, &status, WNOHANG);
            if (reaped == m_pid || (reaped < 0 && errno != EINTR)) {
                return true;
            }
            if (Clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
    };
    if (waitFor(grace)) {
        return;
    }
    ::kill(m_pid, SIGTERM);
    if (waitFor(grace)) {
        return;
    }
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
}

void XtController::endTool() {
    stopChild();
    m_currentlyModifiedPic = nullptr;
}

void XtController::stopChild() {
    if (m_pid != 0) {
        if (m_argsFd >= 0) {
            writeAll(m_argsFd, QByteArrayLiteral("-stay_open\nfalse\n"));
            ::kill(m_pid, SIGCONT);   // ends ExifTool's wait between polls of the file
        }
        reapChild(kExitGrace);
        m_pid = 0;
    }
    if (m_outputFd >= 0) {
        ::close(m_outputFd);
        m_outputFd = -1;
    }
    m_pendingOutput.clear();
}

void XtController::cleanup() {
    endTool();
    removeArgsFile();
}

namespace {

// Whether a name in the folder may match a name filter whose wildcards come after `prefix`: one starting with the
// prefix, case ignored as the filter ignores it (or one with other than ASCII letters there, which a caseless match
// may fold). The folders looked in may hold thousands of other files, and a filtered listing examines every name:
// this reads the names alone. True when the folder cannot be read (the listing then finds out).
bool mayHoldNameStartingWith(const QString& folder, std::string_view prefix) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        return true;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        const std::string_view head = name.substr(0, prefix.size() * 4);
        if (::strncasecmp(entry->d_name, prefix.data(), prefix.size()) == 0 ||
            std::any_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}   // namespace

int XtController::sweepLeftovers() {
    struct Leftover {
        QString path;
        bool ownerKnown = false;   // named by the process that made it (earlier versions named none)
        bool inUse = false;
    };
    std::vector<Leftover> leftovers;
    const auto collect = [&](const QString& folder, const QString& pattern, bool ownerKnown) {
        qsizetype literal = 0;
        while (literal < pattern.size() && pattern[literal] != u'*' && pattern[literal] != u'?' &&
               pattern[literal] != u'[') {
            ++literal;
        }
        const QByteArray prefix = pattern.left(literal).toLatin1();
        if (folder.isEmpty() || !mayHoldNameStartingWith(folder, std::string_view(prefix.constData(), prefix.size()))) {
            return;
        }
        const QDir dir(folder);
        for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
            if (ownerKnown) {
                // "exiftool-<pid>-<start>-XXXXXX.args": left over once no process has that id and start.
                const QStringList parts = name.split(u'-');
                const std::optional<ProcessFacts> owner =
                    parts.size() == 4 ? processFacts(static_cast<pid_t>(parts[1].toLongLong())) : std::nullopt;
                if (owner && QString::number(owner->start) == parts[2]) {
                    continue;
                }
            }
            leftovers.push_back({dir.filePath(name), ownerKnown});
        }
    };
    collect(platform::runtimeFolderPath(), QStringLiteral("exiftool-*-*-*.args"), true);
    collect(platform::supportFolderPath(), QStringLiteral(".args-??????.txt"), false);
    collect(QDir::tempPath(), QStringLiteral("horaVane-args-??????.txt"), false);
    if (leftovers.empty()) {
        return 0;
    }
    // An ExifTool still reading a leftover lives on without its parent: it is interrupted (so that it removes its
    // temporary file). One reading a file of an earlier version is left alone while its parent lives.
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : processes) {
        bool isNumber = false;
        const auto pid = static_cast<pid_t>(entry.toLongLong(&isNumber));
        if (!isNumber || pid == ::getpid()) {
            continue;
        }
        const QString read = argumentFileReadBy(pid);
        if (read.isEmpty()) {
            continue;
        }
        for (Leftover& leftover : leftovers) {
            if (leftover.path != read) {
                continue;
            }
            const std::optional<ProcessFacts> facts = processFacts(pid);
            if (leftover.ownerKnown || (facts && facts->parent == 1)) {
                qCInfo(lcExifTool) << "interrupting ExifTool" << pid << "left reading" << read;
                ::kill(pid, SIGINT);
            } else {
                leftover.inUse = true;
            }
        }
    }
    int removed = 0;
    for (const Leftover& leftover : leftovers) {
        if (!leftover.inUse && ::unlink(QFile::encodeName(leftover.path).constData()) == 0) {
            ++removed;
        }
    }
    if (removed > 0) {
        qCInfo(lcExifTool) << "removed" << removed << "argument files left by processes that ended";
    }
    return removed;
}

// ---- One command.

void XtController::preAction(MySinglePic* pic) {
    m_currentlyModifiedPic = pic;
    m_didChangeOnLastAction = false;
    m_error.clear();
    m_needsSeparateHaccRun = false;
    m_changeExpected = false;
    m_pendingOutput.clear();
}

bool XtController::addArgs(const QStringList& arguments) {
    QByteArray text;
    for (const QString& argument : arguments) {
        text += argument.toUtf8();
        text += '\n';
    }
    return m_argsFd >= 0 && writeAll(m_argsFd, text);
}

void XtController::runCommand(const QStringList& tagArguments, const QString& path, bool fast) {
    m_currentPath = path;
    QStringList arguments = tagArguments;
    arguments << QStringLiteral("-overwrite_original") << QStringLiteral("-F") << QStringLiteral("-m");
    if (fast) {
        arguments << QStringLiteral("-fast");
    }
    arguments << path;
    if (!path.startsWith(u'/') || !std::all_of(arguments.cbegin(), arguments.cend(), isSafeArgument)) {
        failCommand(platform::localized(QStringLiteral("xTErrorUnsafePath")).arg(visibleText(path)));
        return;
    }
    if (!isToolRunning() && !startTool()) {
        return;
    }
    ++m_commandNumber;
    arguments << QStringLiteral("-execute%1").arg(m_commandNumber);
    if (!addArgs(arguments)) {
        failCommand(platform::localized(QStringLiteral("xTErrorArgsFile")).arg(m_argsPath));
        endTool();
        return;
    }
    ::kill(m_pid, SIGCONT);   // saves ExifTool's 10 ms poll delay
    postAction();
}

void XtController::postAction() {
    m_commandDone = false;
    m_sawChangeLine = false;
    const auto deadline = Clock::now() + m_commandTimeout;
    QByteArray chunk(static_cast<qsizetype>(kReadChunkBytes), Qt::Uninitialized);
    while (!m_commandDone) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) {
            handleTimeOut();
            return;
        }
        pollfd readable{m_outputFd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::min<int64_t>(left.count(), 60'000)));
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            continue;
        }
        const ssize_t count = ready < 0 ? -1 : ::read(m_outputFd, chunk.data(), kReadChunkBytes);
        if (count > 0) {
            m_pendingOutput.append(chunk.constData(), count);
            takeOutputLines();
            continue;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // End of the output (or a broken pipe): the child is gone before it answered.
        failCommand(platform::localized(QStringLiteral("xTErrorToolEnded")).arg(visibleText(m_currentPath)));
        endTool();
        return;
    }
}

void XtController::takeOutputLines() {
    const QByteArray readyLine = QByteArrayLiteral("{ready") + QByteArray::number(m_commandNumber) + '}';
    QString firstErrorLine;
    qsizetype start = 0;
    while (!m_commandDone) {
        const qsizetype end = m_pendingOutput.indexOf('\n', start);
        if (end < 0) {
            break;
        }
        QByteArray line = m_pendingOutput.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line == readyLine) {
            m_commandDone = true;
            break;
        }
        const QString text = QString::fromUtf8(line);
        if (firstErrorLine.isEmpty() && text.startsWith(QLatin1String("Error"))) {
            firstErrorLine = text;
        }
        m_sawChangeLine = m_sawChangeLine || isWholeChangeLine(text);
    }
    m_pendingOutput.remove(0, start);
    if (m_pendingOutput.size() > kMaxOutputLineBytes) {
        m_pendingOutput.truncate(kMaxOutputLineBytes);
    }
    if (!firstErrorLine.isEmpty()) {
        m_error = firstErrorLine;   // the first error line of the latest read that had one
    }
    if (m_commandDone) {
        finishCommand();
    }
}

void XtController::finishCommand() {
    if (m_sawChangeLine) {
        if (m_currentlyModifiedPic) {
            m_currentlyModifiedPic->setNeedsInternalDataRefresh(true);
        }
        m_didChangeOnLastAction = true;
    } else {
        if (m_error.isEmpty() && m_changeExpected) {
            // The command had to write and did not, without an error line: it failed all the same.
            m_error = platform::localized(QStringLiteral("xTErrorNothingWritten")).arg(visibleText(m_currentPath));
        }
        if (!m_error.isEmpty()) {
            addError(m_error, m_currentErrorType);
        }
    }
    m_pendingOutput.clear();
    m_currentlyModifiedPic = nullptr;
}

void XtController::handleTimeOut() {
    const QString seconds = QString::number(static_cast<double>(m_commandTimeout.count()) / 1000.0);
    failCommand(platform::localized(QStringLiteral("xTErrorTimeOut")).arg(seconds, visibleText(m_currentPath)));
    endTool();
}

void XtController::failCommand(const QString& text) {
    m_error = text;
    m_didChangeOnLastAction = false;
    m_currentlyModifiedPic = nullptr;
    addError(text, m_currentErrorType);
    qCInfo(lcExifTool) << text;
}

// ---- The commands.

void XtController::completeFullExifDateTagsFor(MySinglePic& pic) {
    preAction(&pic);
    m_currentErrorType = ErrorType::DateTags;
    m_changeExpected = true;
    const platform::TimeZone zone = pic.intake().stampWritingZone();
    QStringList arguments;
    const auto addDate = [&](platform::OptionalDate date, const QString& dateTag, const QString& offsetTag) {
        const auto parts = date ? stringsForDate(*date, exifDateFormatter(), zone) : std::nullopt;
        if (parts) {
            arguments << dateTag + QStringLiteral("=\"") + (*parts)[0] + u'"' << offsetTag + u'=' + (*parts)[1];
        }
    };
    const TagAdds tags = pic.changeStates().tagAddType();
    if (tags.has(TagAdd::DateTimeOriginal)) {
        addDate(pic.dates().exifDateTimeOriginalNEW(), QStringLiteral("-ExifIFD:DateTimeOriginal"),
                QStringLiteral("-ExifIFD:OffsetTimeOriginal"));
    }
    if (tags.has(TagAdd::CreateDate)) {
        addDate(pic.dates().exifDateTimeDigitizedNEW(), QStringLiteral("-ExifIFD:CreateDate"),
                QStringLiteral("-ExifIFD:OffsetTimeDigitized"));
    }
    if (tags.has(TagAdd::ModifyDate) || pic.dates().isModiXmp()) {
        addDate(pic.dates().tiffDateTimeNEW(), QStringLiteral("-IFD0:ModifyDate"),
                QStringLiteral("-ExifIFD:OffsetTime"));
    }
    runCommand(arguments, pic.spPath(), isPng(pic));
}

void XtController::extendShortXmpDateTagsFor(MySinglePic& pic) {
    preAction(&pic);
    m_currentErrorType = ErrorType::ShortXmpDates;
    m_changeExpected = true;
    const QVariantMap stamps = pic.tempCache().value(kSupportStamps).toMap();
    QStringList arguments;
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
        const QString stamp = it.value().toString();
        const auto tag = std::find_if(std::begin(kXmpStampTags), std::end(kXmpStampTags),
                                      [&](const XmpStampTag& entry) { return it.key() == QLatin1String(entry.key); });
        if (tag != std::end(kXmpStampTags) && !stamp.isEmpty()) {
            arguments << QLatin1String(tag->tag) + u'=' + stamp;
        }
    }
    runCommand(arguments, pic.spPath(), isPng(pic));
}

void XtController::updateLocationType(LocationType type, MySinglePic& pic, const MySinglePic* source) {
    preAction(&pic);
    m_currentErrorType = type == LocationType::AddGps ? ErrorType::GpsAdded : ErrorType::Location;
    const MySinglePic& from = source ? *source : pic;
    const MySinglePic::LocationParts location = from.location().locationParts();
    const std::optional<double> latitude = location.latitude;
    const std::optional<double> longitude = location.longitude;
    if (!latitude || !longitude) {
        qCDebug(lcExifTool) << "no position to write for" << pic.spPath();
        return;
    }
    const double lat = *latitude;
    const double lon = *longitude;
    const QString latRef = lat < 0 ? QStringLiteral("S") : QStringLiteral("N");
    const QString lonRef = lon < 0 ? QStringLiteral("W") : QStringLiteral("E");
    const TrackValues track = trackValuesFor(from);
    const bool zeroAccuracy = zeroesAccuracyOnChange(pic);
    // Each tag takes the signed elevation; ExifTool derives the reference from its sign.
    const auto altitude = [&](const QString& group) {
        return QStringList{group + QStringLiteral("GPSAltitude=") + fixed6(*track.elevation),
                           group + QStringLiteral("GPSAltitudeRef=") + fixed6(*track.elevation)};
    };
    const auto accuracy = [&](const QString& group, std::optional<double> value) {
        return group + QStringLiteral("GPSHPositioningError=") + (value ? fixed6(*value) : QStringLiteral("0"));
    };
    const QString exif = QStringLiteral("-EXIF:");
    const QString xmp = QStringLiteral("-XMP:");

    QStringList arguments;
    switch (type) {
    case LocationType::AddGps:
        arguments << QStringLiteral("-GPSLatitude=") + fixed14(std::abs(lat))
                  << QStringLiteral("-GPSLatitudeRef=") + latRef
                  << QStringLiteral("-GPSLongitude=") + fixed14(std::abs(lon))
                  << QStringLiteral("-GPSLongitudeRef=") + lonRef;
        if (track.elevation) {
            arguments << altitude(QStringLiteral("-"));
        }
        if (track.accuracy) {
            arguments << accuracy(QStringLiteral("-"), track.accuracy);
        }
        break;
    case LocationType::UpdateExif:
        arguments << QStringLiteral("-if")
                  << QStringLiteral("(defined $EXIF:GPSLatitude and defined $EXIF:GPSLongitude)")
                  << exif + QStringLiteral("GPSLatitude=") + fixed14(std::abs(lat))
                  << exif + QStringLiteral("GPSLatitudeRef=") + latRef
                  << exif + QStringLiteral("GPSLongitude=") + fixed14(std::abs(lon))
                  << exif + QStringLiteral("GPSLongitudeRef=") + lonRef;
        if (track.elevation) {
            arguments << altitude(exif);
        }
        m_needsSeparateHaccRun = track.accuracy || zeroAccuracy;
        break;
    case LocationType::UpdateXmp:
        arguments << QStringLiteral("-if") << QStringLiteral("(defined $XMP:GPSLatitude and defined $XMP:GPSLongitude)")
                  << xmp + QStringLiteral("GPSLatitude=") + storedText(lat)
                  << xmp + QStringLiteral("GPSLongitude=") + storedText(lon);
        if (track.elevation) {
            arguments << altitude(xmp);
        }
        m_needsSeparateHaccRun = track.accuracy || zeroAccuracy;
        break;
    case LocationType::UpdateExisting:
        arguments << QStringLiteral("-wm") << QStringLiteral("w")
                  << exif + QStringLiteral("GPSLatitude=") + fixed14(std::abs(lat))
                  << exif + QStringLiteral("GPSLatitudeRef=") + latRef
                  << exif + QStringLiteral("GPSLongitude=") + fixed14(std::abs(lon))
                  << exif + QStringLiteral("GPSLongitudeRef=") + lonRef
                  << xmp + QStringLiteral("GPSLatitude=") + fixed14(lat)
                  << xmp + QStringLiteral("GPSLongitude=") + fixed14(lon);
        if (track.elevation) {
            arguments << altitude(exif) << altitude(xmp);
        }
        if (track.accuracy || zeroAccuracy) {
            arguments << accuracy(exif, track.accuracy) << accuracy(xmp, track.accuracy);
        }
        break;
    case LocationType::XmpAccuracy:
    case LocationType::ExifAccuracy: {
        const bool inXmp = type == LocationType::XmpAccuracy;
        arguments << QStringLiteral("-if")
                  << (inXmp ? QStringLiteral("(defined $XMP:GPSHPositioningError)")
                            : QStringLiteral("(defined $EXIF:GPSHPositioningError)"));
        if (track.accuracy || zeroAccuracy) {
            arguments << accuracy(inXmp ? xmp : exif, track.accuracy);
        }
        break;
    }
    default:
        qCWarning(lcExifTool) << "unknown location type" << static_cast<int64_t>(type);
        return;
    }
    runCommand(arguments, pic.spPath(), isPng(pic));
}

void XtController::extendExifLocationFor(MySinglePic& pic) {
    preAction(&pic);
    m_currentErrorType = ErrorType::Location;
    m_changeExpected = true;
    const TrackValues track = trackValuesFor(pic);
    QStringList arguments;
    if (track.elevation) {
        arguments << QStringLiteral("-EXIF:GPSAltitude=") + fixed6(*track.elevation)
                  << QStringLiteral("-EXIF:GPSAltitudeRef=") + fixed6(*track.elevation);
    }
    if (track.accuracy) {
        arguments << QStringLiteral("-EXIF:GPSHPositioningError=") + fixed6(*track.accuracy);
    }
    runCommand(arguments, pic.spPath(), isPng(pic));
}

void XtController::updateXmpLocationInSidecarFor(MySinglePic& pic, const MySinglePic* source) {
    preAction(&pic);
    const QString known = pic.spXMPPath();
    const bool isNew = known.isEmpty();
    const QString path = isNew ? sidecarPathFor(pic.spPath()) : known;
    if (isNew && QFileInfo::exists(path)) {
        m_currentlyModifiedPic = nullptr;
        m_currentErrorType = ErrorType::ForeignSidecar;
        addError(path, ErrorType::ForeignSidecar);
        return;
    }
    m_currentErrorType = addedLocation::isAdded(pic.location().hasAddedLocation()) ? ErrorType::SidecarOfAddedLocation
                                                                                   : ErrorType::Location;
    m_changeExpected = true;
    const MySinglePic& from = source ? *source : pic;
    const MySinglePic::LocationParts location = from.location().locationParts();
    const std::optional<double> latitude = location.latitude;
    const std::optional<double> longitude = location.longitude;
    if (!latitude || !longitude) {
        qCDebug(lcExifTool) << "no position to write into the sidecar of" << pic.spPath();
        return;
    }
    const TrackValues track = trackValuesFor(from);
    QStringList arguments{QStringLiteral("-XMP:GPSLatitude=") + storedText(*latitude),
                          QStringLiteral("-XMP:GPSLongitude=") + storedText(*longitude)};
    if (isNew) {
        arguments << QStringLiteral("-XMP:SidecarForExtension=") + QFileInfo(pic.spPath()).suffix().toUpper();
    }
    if (track.elevation) {
        arguments << QStringLiteral("-XMP:GPSAltitude=") + fixed6(*track.elevation)
                  << QStringLiteral("-XMP:GPSAltitudeRef=") + fixed6(*track.elevation);
    }
    if (track.accuracy) {
        arguments << QStringLiteral("-XMP:GPSHPositioningError=") + fixed6(*track.accuracy);
    } else if (!pic.location().willAddNewLocation() && zeroesAccuracyOnChange(pic)) {
        arguments << QStringLiteral("-wm") << QStringLiteral("w") << QStringLiteral("-XMP:GPSHPositioningError=0");
    }
    runCommand(arguments, path, false);
}

// ---- Errors.

void XtController::addError(const QString& text, ErrorType type) {
    std::lock_guard lock(m_errorsMutex);
    QStringList& entries = m_errorCollector[type];
    if (!entries.contains(text)) {
        entries << text;
    }
}

int64_t XtController::errorCollectorCount() const {
    std::lock_guard lock(m_errorsMutex);
    int64_t count = 0;
    for (const auto& [type, entries] : m_errorCollector) {
        count += entries.size();
    }
    return count;
}

QString XtController::errorsSummaryString() const {
    std::lock_guard lock(m_errorsMutex);
    QString summary;
    for (const auto& [type, entries] : m_errorCollector) {
        if (entries.isEmpty()) {
            continue;
        }
        summary += platform::localized(QStringLiteral("xTError_ID_%1").arg(static_cast<int64_t>(type))) +
                   QStringLiteral("\n\n");
        for (const QString& entry : entries) {
            summary += u'\t' + entry + u'\n';
        }
    }
    return summary;
}

XtController::ErrorCollector XtController::errorCollector() const {
    std::lock_guard lock(m_errorsMutex);
    return m_errorCollector;
}

void XtController::setErrorCollector(ErrorCollector collector) {
    std::lock_guard lock(m_errorsMutex);
    m_errorCollector = std::move(collector);
}

// ---- Dates.

const platform::DateFormatter& XtController::exifDateFormatter() {
    static const platform::DateFormatter formatter(QStringLiteral("yyyy:MM:dd HH:mm:ssxxx"));
    return formatter;
}

std::optional<std::array<QString, 2>> XtController::stringsForDate(platform::Date date,
                                                                   const platform::DateFormatter& formatter,
                                                                   const platform::TimeZone& zone) {
    const QString text = formatter.format(date, zone);
    if (text.size() != 25) {
        return std::nullopt;
    }
    return std::array<QString, 2>{text.left(19), text.right(6)};
}
