// The Debian package as built: Debian's own checkers, the control fields,
// the files it installs, and the program unpacked from it (dpkg-deb -x)
// started on a copy of its demo set under Xvfb.
#include "support/xvfb.h"

#include <QFile>
#include <QImageReader>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanti::testing;

namespace {

// Unpacks the built .deb once and holds it against fixed expectations: the checkers' verdicts,
// control fields, paths, icons, gzip headers and launcher entries. External tools go through
// run(), which folds a failed start, a timeout and a crash into the one status -1, so a test
// compares with 0 and shows the output. initTestCase has to succeed first, since it fills the
// temporary folder and sets the launcher's path that later tests read. The last test starts the
// unpacked program on a virtual X display and asks xprop for the class of its window.
struct Run {
    int status = -1; // -1: did not start or finish
    QString output;  // standard output and error together
};

Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // With the channels merged, readAll() below returns the error text too, in the order the tool
    // wrote it; otherwise it would give standard output alone.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // False as well when the program could not be started, for instance because the tool is not
    // installed: kill() then has nothing to do, and the caller gets -1 with the reason as its
    // output.
    if (!p.waitForFinished(waitBoundMs * 5)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, p.errorString())};
    }
    const QString output = QString::fromUtf8(p.readAll());
    // A crash leaves no exit code worth comparing, so it counts as -1 too, but the output printed
    // up to then is kept for the failure message.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, output};
}

// The launcher's file name, the icons' file names and the launcher's Icon key are all built from
// or compared with this. The data tables below spell it out again, so a rename has to reach them
// as well.
const QString appId = QStringLiteral("org.orvanti.Orvanti");

} // namespace

class PackageTest : public QObject {
    Q_OBJECT

    QTemporaryDir root; // the package unpacked
    QString desktopFile;

    // Takes paths without a leading slash, as in "usr/bin/orvanti": QTemporaryDir::filePath
    // refuses an absolute path and returns an empty string.
    QString at(const QString& path) const { return root.filePath(path); }
    QString controlField(const QString& name) const
    {
        // When dpkg-deb fails, its error message comes back in place of the value, and shows up in
        // the text of the failed check.
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), QStringLiteral(ORVANTI_DEB), name}).output.trimmed();
    }
    QString desktopKey(const QString& key) const
    {
        QFile f(desktopFile);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("(no desktop file)");
        // The "=" is part of the match, so "Name" does not pick up a "Name[zh_TW]=" line. The
        // first match wins, in whatever group it stands. The value starts after the key and the
        // sign: for "Name[zh_TW]", 11 characters, at index 12. This counts characters as bytes,
        // which holds for ASCII keys.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1));
        return QStringLiteral("(no %1)").arg(key);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes QtTest skip the other tests, so they may rely on the
        // package being unpacked. The macro has to be a string literal, as it is joined with the
        // text after it.
        QVERIFY2(QFile::exists(QStringLiteral(ORVANTI_DEB)), ORVANTI_DEB " was not built");
        QVERIFY(root.isValid());
        const Run unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), QStringLiteral(ORVANTI_DEB), root.path()});
        QVERIFY2(unpacked.status == 0, qPrintable(unpacked.output));
        desktopFile = at(QStringLiteral("usr/share/applications/") + appId + QStringLiteral(".desktop"));
    }

    void debianCheckersPass_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        // With "--fail-on error" only lintian's errors give a status other than 0; its warnings
        // still have to be read in the log.
        QTest::newRow("lintian") << "lintian" << QStringList{"--fail-on", "error", ORVANTI_DEB};
        QTest::newRow("desktop-file-validate") << "desktop-file-validate"
                                               << QStringList{"usr/share/applications/org.orvanti.Orvanti.desktop"};
        QTest::newRow("appstreamcli") << "appstreamcli"
                                      << QStringList{"validate", "--no-net", "usr/share/metainfo/org.orvanti.Orvanti.metainfo.xml"};
    }
    void debianCheckersPass()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        // Arguments that begin with "usr/" name files in the package and are moved under the
        // unpacked root; options and the path of the .deb pass unchanged.
        for (QString& arg : args)
            if (arg.startsWith(QStringLiteral("usr/")))
                arg = at(arg);
        const Run checked = run(program, args);
        QVERIFY2(checked.status == 0, qPrintable(QStringLiteral("%1 ended with status %2:\n%3")
                                                     .arg(program)
                                                     .arg(checked.status)
                                                     .arg(checked.output)));
        if (program == u"lintian"_qs) // lintian's other findings, for the log
            qInfo("%s", qPrintable(checked.output));
    }

    void controlFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("holds");
        QTest::newRow("name") << "Package" << "orvanti";
        QTest::newRow("version") << "Version" << "0.1";
        // Plugins are loaded at run time and a font is not a library, so dpkg-shlibdeps cannot
        // find these from what the program links to: they have to be declared by hand.
        QTest::newRow("platform plugins") << "Depends" << "qt6-qpa-plugins";
        QTest::newRow("svg plugin") << "Depends" << "libqt6svg6";
        QTest::newRow("font") << "Depends" << "fonts-noto-cjk";
        // Found by dpkg-shlibdeps.
        QTest::newRow("Qt Widgets") << "Depends" << "libqt6widgets6";
        QTest::newRow("PortAudio") << "Depends" << "libportaudio2";
        QTest::newRow("libsndfile") << "Depends" << "libsndfile1";
        QTest::newRow("image formats") << "Recommends" << "qt6-image-formats-plugins";
    }
    void controlFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, holds);
        const QString value = controlField(field);
        // Splits at commas and at the bars between alternatives, then wants exactly one entry that
        // begins with the name and ends it at a word boundary. "libqt6svg6 (>= 6.4)" counts for
        // libqt6svg6, "libqt6svg6t64" does not; a version 0.1-1 counts for 0.1, 0.10 does not.
        QVERIFY2(value.split(QRegularExpression(QStringLiteral("[,|]\\s*"))).filter(QRegularExpression(u'^' + holds + u"\\b"_qs)).size() == 1,
                 qPrintable(QStringLiteral("%1: \"%2\" does not name %3").arg(field, value, holds)));
    }

    void installs_data()
    {
        QTest::addColumn<QString>("path");
        // The path serves as the row's name too, so a failure in the log says which file it was
        // about.
        for (const char* path : {"usr/bin/orvanti", "usr/share/applications/org.orvanti.Orvanti.desktop",
                                 "usr/share/metainfo/org.orvanti.Orvanti.metainfo.xml",
                                 "usr/share/man/man1/orvanti.1.gz", "usr/share/doc/orvanti/changelog.gz",
                                 "usr/share/doc/orvanti/copyright", "usr/share/orvanti/demo/lomira.csv",
                                 "usr/share/orvanti/demo/r.ico", "usr/share/orvanti/demo/pic/ok.png",
                                 "usr/share/orvanti/demo/picrecwav"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void installs()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo::exists(at(path)), qPrintable(path + QStringLiteral(" is not in the package")));
    }

    void iconsHaveTheirSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }
    void iconsHaveTheirSizes()
    {
        QFETCH(int, size);
        // arg() fills both places of %1: size 16 gives "16x16/apps/".
        const QString path = at(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/").arg(size) + appId + QStringLiteral(".png"));
        QImageReader reader(path);
        // A file that is absent or unreadable has an empty format and fails here, before its size
        // is asked for.
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(size, size));
    }

    // gzip -n: no file name and no time in the header (lintian flags a time).
    void compressedWithoutNameOrTime_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("manual page") << "usr/share/man/man1/orvanti.1.gz";
        QTest::newRow("changelog") << "usr/share/doc/orvanti/changelog.gz";
    }
    void compressedWithoutNameOrTime()
    {
        QFETCH(QString, path);
        QFile f(at(path));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        // The fixed part of a gzip header is 10 bytes: the signature at 0, the flags at 3 and the
        // time in the four bytes from 4.
        const QByteArray header = f.read(10);
        QCOMPARE(header.left(2).toHex(), QByteArray("1f8b"));
        QCOMPARE(header.at(3) & 0x08, 0); // FNAME
        QCOMPARE(header.mid(4, 4).toHex(), QByteArray("00000000")); // MTIME
    }

    // The launcher is named in each language of the program.
    void launcherNamesInEachLanguage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << "Name" << "Orvanti";
        QTest::newRow("Traditional Chinese") << "Name[zh_TW]" << u"Orvanti 圖片命名測驗"_qs;
        QTest::newRow("Simplified Chinese") << "Name[zh_CN]" << u"Orvanti 图片命名测验"_qs;
    }
    void launcherNamesInEachLanguage()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(desktopKey(key), name);
    }

    void launcherChoosesTheFolder()
    {
        // A desktop launcher passes no test folder, so the program has to be told to ask for one.
        QCOMPARE(desktopKey(QStringLiteral("Exec")), QStringLiteral("orvanti --choose-folder"));
        QCOMPARE(desktopKey(QStringLiteral("Icon")), appId);
    }

    // The unpacked program on a copy of the unpacked demo set, the way an
    // examiner tries the installed one: its window shows, painted, and its
    // window class is the one the launcher names (StartupWMClass).
    void unpackedProgramStartsOnTheDemo()
    {
        QTemporaryDir copy;
        const QString demo = copy.filePath(QStringLiteral("demo"));
        // The target must not exist yet: cp -r would otherwise put the folder inside it, as
        // demo/demo. The copy keeps whatever the program writes out of the unpacked tree.
        const Run copied = run(QStringLiteral("cp"), {QStringLiteral("-r"), at(QStringLiteral("usr/share/orvanti/demo")), demo});
        QVERIFY2(copied.status == 0, qPrintable(copied.output));

        VirtualScreen screen(QSize(1000, 720));
        QVERIFY2(screen.ok(), "Xvfb did not start");
        QProcess program;
        program.setProcessEnvironment(screen.environment());
        // Away from the demo, so that its files can be reached only through --folder.
        program.setWorkingDirectory(QDir::tempPath());
        program.start(at(QStringLiteral("usr/bin/orvanti")), {QStringLiteral("--folder"), demo});
        QVERIFY2(program.waitForStarted(waitBoundMs), qPrintable(program.errorString()));
        const bool shown = screen.waitForWindow(QStringLiteral("^Orvanti$"));
        // Short-circuits when no window came up, which saves a second wait. The pixel is near the
        // left edge of the 1000x720 screen.
        const bool painted = shown && screen.waitUntil([](const QImage& shot) { return shot.pixelColor(10, 300) == QColor("#B1DDC6"); });
        // xdotool prints one window id on a line and may find several; xprop takes one, so the
        // first is kept.
        const QString id = screen.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                           QStringLiteral("^Orvanti$")}).section(u'\n', 0, 0);
        QProcess xprop;
        xprop.setProcessEnvironment(screen.environment());
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_CLASS")});
        xprop.waitForFinished(waitBoundMs);
        // Cut at the quotation marks, the line has the instance as section 1 and the class as
        // section 3, which is the one compared at the end.
        const QString wmClass = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        // Ended before the checks below, because a failing QVERIFY2 returns at once. It also means
        // the error text quoted there is complete.
        program.terminate();
        if (!program.waitForFinished(waitBoundMs)) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(shown, qPrintable(QStringLiteral("no Orvanti window (%1): %2")
                                       .arg(screen.visibleWindows(), QString::fromUtf8(program.readAllStandardError()))));
        QVERIFY2(painted, "the window never painted its background");
        // WM_CLASS(STRING) = "<instance>", "<class>"
        QCOMPARE(wmClass.section(u'"', 3, 3), desktopKey(QStringLiteral("StartupWMClass")));
    }
};

// The class is defined in this .cpp, so the moc output has to be included after it for Q_OBJECT to
// link.
QTEST_MAIN(PackageTest)
#include "package_test.moc"
