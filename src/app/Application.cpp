#include "Application.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "CCePropertySheet.h"
#include "Version.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterSocket.h"
#include "platform/Artwork.h"
#include "platform/MemoryReuse.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFolder.h"
#include "prefix/DxccQuery.h"
#include "summit/CPageSummit.h"
#include "summit/SummitUrlList.h"

namespace app {

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    platform::SetProgramEnding();
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

const char kUsage[] =
    "Usage: Orvale [--program-folder DIR] [--connect NAME] [--summit NAME] [--replay FILE]\n"
    "              [--lookup QUERY] [--version] [--help]\n"
    "\n"
    "  --program-folder DIR  read data files from DIR/url instead of the program's folder\n"
    "  --connect NAME        connect to the cluster NAME of clusters.txt after start (given\n"
    "                        several times, to each of them at once)\n"
    "  --summit NAME         show the DX Summit page NAME of summit.txt after start\n"
    "  --replay FILE         replay a saved log after start\n"
    "  --lookup QUERY        print the DXCC information for a callsign or IOTA reference\n"
    "  --version             print the version and exit\n"
    "  --help                print this help and exit\n";

struct Options {
    QString programFolder;
    QStringList connect;
    QString summit;
    QString replay;
    QString lookup;
    bool hasLookup = false;
};

// Returns -1 to go on, otherwise the exit code.
int ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        auto value = [&](QString& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "Orvale: %s needs a value\n%s", argv[i], kUsage);
                return false;
            }
            into = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("Orvale %s\n", ORVALE_VERSION);
            return 0;
        }
        if (arg == QLatin1String("--program-folder")) {
            if (!value(options.programFolder)) return 2;
        } else if (arg == QLatin1String("--connect")) {
            QString name;
            if (!value(name)) return 2;
            options.connect << name;
        } else if (arg == QLatin1String("--summit")) {
            if (!value(options.summit)) return 2;
        } else if (arg == QLatin1String("--replay")) {
            if (!value(options.replay)) return 2;
        } else if (arg == QLatin1String("--lookup")) {
            if (!value(options.lookup)) return 2;
            options.hasLookup = true;
        } else {
            std::fprintf(stderr, "Orvale: unknown argument %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return -1;
}

}  // namespace

int Run(int argc, char** argv) {
    Options options;
    if (int code = ParseArguments(argc, argv, options); code >= 0) return code;

    // A lookup prints the DXCC page's answer and ends without opening a window.
    if (options.hasLookup) {
        QCoreApplication core(argc, argv);
        if (!options.programFolder.isEmpty()) platform::SetProgramFolder(options.programFolder);
        return PrintDxccLookup(options.lookup);
    }

    platform::KeepFreedMemoryForReuse();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvale"));
    QApplication::setApplicationVersion(QStringLiteral(ORVALE_VERSION));
    // The menu entry's name, so that the desktop pairs the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvale.Orvale"));
    QIcon icon;
    for (int size : {16, 32, 64, 128}) icon.addPixmap(platform::AboutPicture(size));
    QApplication::setWindowIcon(icon);
    if (!options.programFolder.isEmpty()) platform::SetProgramFolder(options.programFolder);

    // SIGINT and SIGTERM end the program in order, without the question, whatever box or
    // dialog is open; from the first moment there is a window (a box may come up while the
    // pages are being built).
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
    CCePropertySheet* ending = nullptr;  // the sheet, once it is there
    bool signalled = false;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &application, [&] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &c, 1);
        if (signalled) return;
        signalled = true;
        // The boxes' and dialogs' own loops return first; the end runs once they have.
        platform::CloseModalWindows();
        if (ending) ending->EndWithoutQuestion();
        // Every running loop ends, the main one included; one not yet started is not
        // entered (below).
        QCoreApplication::exit(0);
    });

    if (!ClusterSocket::LibraryStarted()) {
        platform::ShowMessageBox(nullptr, QStringLiteral("Windows sockets initialization failed."),
                                 platform::BoxIcon::Error);
        return signalled ? 0 : 1;
    }

    if (!options.summit.isEmpty() &&
        !SummitUrlList::Load().ChooserNames().contains(options.summit)) {
        std::fprintf(stderr, "Orvale: %s is not a page of %s\n",
                     options.summit.toLocal8Bit().constData(),
                     SummitUrlList::DefaultPath().toLocal8Bit().constData());
        return 2;
    }

    // A log that is not there would replay nothing without a word (one that is there but
    // cannot be read is reported by the replay itself).
    if (!options.replay.isEmpty() && !QFileInfo::exists(options.replay)) {
        std::fprintf(stderr, "Orvale: there is no log file %s to replay\n",
                     options.replay.toLocal8Bit().constData());
        return 2;
    }

    CCePropertySheet sheet;
    ending = &sheet;
    sheet.AddStandardPages();
    sheet.RestoreWindowState();
    QObject::connect(&sheet, &CCePropertySheet::ExitAccepted, &application, &QApplication::quit,
                     Qt::QueuedConnection);

    sheet.show();
    if (signalled) {
        // Told to end while the window came up (a box during the pages' start, say).
        sheet.EndWithoutQuestion();
        return 0;
    }
    if (!options.replay.isEmpty()) {
        QTimer::singleShot(0, &sheet, [&sheet, file = options.replay] {
            if (CPageTelnet* cluster = sheet.ClusterPage()) {
                cluster->EnsureCreated();
                cluster->ReplayLater(file);
            }
        });
    }
    // The clusters named on the command line, one connection each, then those the cluster
    // list marks "Connect at start".
    QTimer::singleShot(0, &sheet, [&sheet, names = options.connect] {
        if (CPageTelnet* cluster = sheet.ClusterPage()) {
            cluster->EnsureCreated();
            for (const QString& name : names) cluster->ConnectTo(name);
            cluster->ConnectAtStart();
        }
    });
    if (!options.summit.isEmpty()) {
        QTimer::singleShot(0, &sheet, [&sheet, name = options.summit] {
            sheet.SetActivePage(platform::PageId::Summit);
            if (CPageSummit* summit = sheet.SummitPage()) summit->ConnectTo(name);
        });
    }
    const int code = application.exec();
    if (signalled) {
        // The end ran inside a box's loop before the window was complete: make sure it ran.
        sheet.EndWithoutQuestion();
        return 0;
    }
    return code;
}

}  // namespace app
