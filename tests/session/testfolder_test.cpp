// The test folder chooser, answered through ScriptedDialogs: a good folder,
// a folder missing each needed part, an empty folder filled with the demo
// set, and cancel; the demo copy that never replaces a file, and finding the
// demo set.
#include "session/testfolder.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanti;
using orvanti::testing::ScriptedDialogs;
using orvanti::testing::WorkDir;
using Answer = Dialogs::FolderAnswer;

// Answers the folder chooser from scripted queues and checks each run from three sides: the value
// returned, the boxes recorded in order, and the files left on disk. One demo set is built before
// the tests and shared by them as a copy source, so no test may change it. Queued folders and
// answers are used up in turn, and a chooser that finds its queue empty counts as cancelled, which
// is how many runs end. The copy, the search for the demo set and the entering of a folder are
// also called directly.
Q_DECLARE_METATYPE(Dialogs::FolderAnswer)
Q_DECLARE_METATYPE(Dialogs::FolderOffer)

namespace {

// Every file below `root` (hidden ones too) with its bytes, as "path=bytes" lines.
QString tree(const QString& root)
{
    // File bytes go in as hex so that binary data or line breaks cannot spoil the
    // one-line-per-entry form: r.ico holding "icon" becomes "r.ico=69636f6e".
    QStringList lines;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        lines << QDir(root).relativeFilePath(path) + u'=' + QString::fromLatin1(orvanti::testing::fileBytes(path).toHex());
    }
    // Folders get lines of their own ending in a slash, so an empty folder still shows in a
    // comparison. This pass does not ask for hidden entries, so hidden folders are not listed.
    QDirIterator dirs(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        lines << QDir(root).relativeFilePath(dirs.next()) + u'/';
    // QDirIterator promises no order. Sorting is what makes two equal trees give equal strings.
    lines.sort();
    return lines.join(u'\n');
}

// A small demo set: the four needed parts, a picture, and a hidden file that is not part of it.
void makeDemo(const QString& root)
{
    // Opening a QFile for writing does not create its parent folders, so both must exist before
    // the loop.
    QDir(root).mkpath(QStringLiteral("pic"));
    QDir(root).mkpath(QStringLiteral("picrecwav"));
    for (const auto& [name, bytes] : {std::pair{"lomira.csv", "itemno,picname,showord\n1,a.png,A\n"},
                                      std::pair{"r.ico", "icon"}, std::pair{"pic/ok.png", "tick"},
                                      std::pair{"pic/a.png", "apple"}, std::pair{"picrecwav/.gitignore", "*\n"}}) {
        QFile f(QDir(root).filePath(QString::fromLatin1(name)));
        // A QVERIFY here would merely return from this helper and let the test go on with half a
        // demo set. qFatal ends the run instead.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0)
            qFatal("cannot write the demo set");
    }
}

} // namespace

// Qt Test runs the private slots as tests, with initTestCase first. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row.
class TestFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir demo;

private slots:
    void initTestCase()
    {
        // If the temporary folder could not be made, a failure here stops the run before any test
        // copies from it.
        QVERIFY(demo.isValid());
        makeDemo(demo.path());
    }

    void goodFolderIsTaken()
    {
        const WorkDir good;
        // The list is the one part this test writes itself. The fixture folder already has the
        // other three, as folderMissingOnePart confirms by removing one and finding exactly that
        // one missing.
        good.write(QStringLiteral("lomira.csv"), "itemno,picname,showord\n");
        ScriptedDialogs dialogs;
        dialogs.folders << good.path();
        QCOMPARE(chooseTestFolder(dialogs, QStringLiteral("/start/here"), demo.path()), good.path());
        // The whole summary is compared, so any further box after the chooser would fail the test.
        // The start folder appears in the square brackets.
        QCOMPARE(dialogs.summary(), QStringLiteral(u"chooseFolder [/start/here] 選擇測驗資料夾\n"));
    }

    void cancelTakesNoFolder()
    {
        // No folder is queued, which makes the chooser answer as cancelled. The single box shows
        // that no question follows a cancel.
        ScriptedDialogs dialogs;
        QCOMPARE(chooseTestFolder(dialogs, QStringLiteral("/start/here"), demo.path()), QString());
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // A folder with everything but one part: the box names that part, offers
    // no demo set (the folder is not empty), and the answer decides.
    void folderMissingOnePart_data()
    {
        // The path to remove and the name in the box are separate columns because the recording
        // folder is removed as "picrecwav" but named as "picrecwav/".
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("named");
        QTest::addColumn<Answer>("answer");
        for (const auto& [remove, named] : {std::pair{"lomira.csv", "lomira.csv"}, std::pair{"pic/ok.png", "pic/ok.png"},
                                            std::pair{"r.ico", "r.ico"}, std::pair{"picrecwav", "picrecwav/"}}) {
            // Four parts with three answers each give twelve rows, and the part's name keeps the
            // row titles apart.
            QTest::addRow("%s, choose again", remove) << remove << named << Answer::chooseAgain;
            QTest::addRow("%s, cancel", remove) << remove << named << Answer::cancel;
            // Not offered: taken as choosing again, the folder is left alone.
            QTest::addRow("%s, fill", remove) << remove << named << Answer::fillWithDemo;
        }
    }
    void folderMissingOnePart()
    {
        QFETCH(QString, remove);
        QFETCH(QString, named);
        QFETCH(Answer, answer);
        const WorkDir lacking;
        lacking.write(QStringLiteral("lomira.csv"), "itemno,picname,showord\n");
        // QFile::remove does not delete folders, so the recording folder takes the recursive
        // route.
        QVERIFY(remove == u"picrecwav"_qs ? QDir(lacking.file(remove)).removeRecursively() : QFile::remove(lacking.file(remove)));
        // Checks the premise: with two parts missing, the checks on the box below would prove
        // less.
        QCOMPARE(missingParts(lacking.path()), QStringList{named});
        // Taken after the removal and before the chooser runs, so the last comparison catches any
        // file or folder the chooser adds.
        const QString before = tree(lacking.path());
        QTemporaryDir other;
        makeDemo(other.path()); // a good folder, for choosing again

        ScriptedDialogs dialogs;
        // The second folder is used when the chooser opens again. On cancel it stays in the queue,
        // and the result must be empty.
        dialogs.folders << lacking.path() << other.path();
        dialogs.folderAnswers << answer;
        const QString chosen = chooseTestFolder(dialogs, QStringLiteral("/start"), demo.path());

        QCOMPARE(chosen, answer == Answer::cancel ? QString() : other.path());
        // The entry at index 1 is read next, and QList::at must not be given an index past the
        // end. The summary tells which boxes came instead.
        QVERIFY2(dialogs.shown.size() >= 2, qPrintable(dialogs.summary()));
        const testing::ShownBox& box = dialogs.shown.at(1);
        QCOMPARE(box.kind, QStringLiteral("askAboutFolder"));
        // A usable demo path was passed in, so it is the files already in the folder that keep the
        // offer away.
        QCOMPARE(box.offerDemo, false);
        // Only the recording folder is offered to be made.
        QCOMPARE(box.offer, remove == u"picrecwav"_qs ? Dialogs::FolderOffer::recordingFolder : Dialogs::FolderOffer::none);
        // The line breaks on both sides demand that the part stands on a line of its own. A match
        // inside the folder's path or a longer name does not count.
        QVERIFY2(box.text.contains(lacking.path()) && box.text.contains(u'\n' + named + u'\n'), qPrintable(box.text));
        if (answer != Answer::cancel) {
            // The dialog opens again where the examiner was.
            QCOMPARE(dialogs.shown.size(), 3);
            QCOMPARE(dialogs.shown.at(2).title, lacking.path());
        }
        // This holds for the fill answer as well: an answer that was not offered copies nothing.
        QCOMPARE(tree(lacking.path()), before);
    }

    void emptyFolderIsFilledWithTheDemoSet()
    {
        QTemporaryDir empty;
        ScriptedDialogs dialogs;
        dialogs.folders << empty.path();
        dialogs.folderAnswers << Answer::fillWithDemo;
        QCOMPARE(chooseTestFolder(dialogs, QStringLiteral("/start"), demo.path()), empty.path());
        // The chooser and the question are the two boxes. After a successful fill the folder is
        // taken without a third.
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown.at(1).offerDemo, true);
        for (const char* part : {"lomira.csv", "pic/ok.png", "r.ico", "picrecwav/"})
            QVERIFY2(dialogs.shown.at(1).text.contains(QString::fromLatin1(part)), qPrintable(dialogs.shown.at(1).text));
        // Everything but the hidden file.
        QCOMPARE(tree(empty.path()), tree(demo.path()).remove(QRegularExpression(QStringLiteral("picrecwav/.gitignore=[0-9a-f]*\n"))));
    }

    // A folder with everything but picrecwav/: the box offers to create it,
    // and the folder is taken once it has.
    void missingRecordingFolderIsCreated()
    {
        const WorkDir lacking;
        lacking.write(QStringLiteral("lomira.csv"), "itemno,picname,showord\n");
        // The fixture supplies this folder, so it has to be taken away first.
        QVERIFY(QDir(lacking.file(QStringLiteral("picrecwav"))).removeRecursively());
        ScriptedDialogs dialogs;
        dialogs.folders << lacking.path();
        dialogs.folderAnswers << Answer::createRecordingFolder;
        QCOMPARE(chooseTestFolder(dialogs, QStringLiteral("/start"), demo.path()), lacking.path());
        // Two boxes mean that the folder just created was accepted at once, without opening the
        // chooser again.
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown.at(1).offer, Dialogs::FolderOffer::recordingFolder);
        QVERIFY(QFileInfo(lacking.file(QStringLiteral("picrecwav"))).isDir());
        // The folder must satisfy the same check that found it lacking.
        QCOMPARE(missingParts(lacking.path()), QStringList());
    }

    // Once the folder is chosen, the flow asks for the participant and the
    // session; empty is no participant, a refused code is explained in a
    // box and asked again, cancel ends the start.
    void chooserFlowAsksForTheParticipant_data()
    {
        QTest::addColumn<QStringList>("typed"); // "participant|session" per answer; none left cancels
        QTest::addColumn<bool>("started");
        // This column and the next hold the codes as the study keeps them, which may differ from
        // what was typed.
        QTest::addColumn<QString>("participant");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("boxes"); // the kinds after chooseFolder
        // A lone bar splits into two empty codes. The start still goes ahead, unlike a cancel.
        QTest::newRow("left empty") << QStringList{"|"} << true << "" << "" << "askParticipant";
        QTest::newRow("Chinese, trimmed") << QStringList{u" 王小明 |第一次"_qs} << true << u"王小明"_qs << u"第一次"_qs
                                          << "askParticipant";
        // The letter e followed by U+0301 must come back as the single character U+00E9, so both
        // ways of typing one name give the same code.
        QTest::newRow("decomposed to NFC") << QStringList{u"Jose\u0301|"_qs} << true << u"Jos\u00e9"_qs << "" << "askParticipant";
        QTest::newRow("refused, then taken") << QStringList{"nul.txt|", "P01|T1"} << true << "P01" << "T1"
                                             << "askParticipant warn askParticipant";
        // The refusal uses up the one typed answer, so the second question is cancelled and there
        // is no start.
        QTest::newRow("session without participant") << QStringList{"|T1"} << false << "" << ""
                                                      << "askParticipant warn askParticipant";
        QTest::newRow("cancelled") << QStringList{} << false << "" << "" << "askParticipant";
    }
    void chooserFlowAsksForTheParticipant()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, started);
        QFETCH(QString, participant);
        QFETCH(QString, session);
        QFETCH(QString, boxes);
        const WorkDir good;
        good.write(QStringLiteral("lomira.csv"), "itemno,picname,showord\n");
        ScriptedDialogs dialogs;
        dialogs.folders << good.path();
        // The text before the first bar is the participant and everything after it the session:
        // "P01|T1" gives "P01" and "T1".
        for (const QString& answer : typed)
            dialogs.participants << Dialogs::ParticipantAnswer{answer.section(u'|', 0, 0), answer.section(u'|', 1)};
        const std::optional<TestStart> start = chooseTestStart(dialogs, QStringLiteral("/start"), demo.path(), StudyCodes());
        QStringList kinds;
        // Leaves out the folder chooser, which is checked separately below. There value(0) gives
        // an empty box rather than an invalid access if nothing was shown.
        for (const testing::ShownBox& box : dialogs.shown.mid(1))
            kinds << box.kind;
        QCOMPARE(dialogs.shown.value(0).kind, QStringLiteral("chooseFolder"));
        QCOMPARE(kinds.join(u' '), boxes);
        QCOMPARE(start.has_value(), started);
        if (start) {
            QCOMPARE(start->folder, good.path());
            QCOMPARE(start->codes.participant(), participant);
            QCOMPARE(start->codes.session(), session);
        }
        // A refused code is named with its reason, and asked again as typed.
        if (kinds.contains(QStringLiteral("warn"))) {
            // In a refused run the boxes are chooser, question, warning, question, so index 2 is
            // the warning and index 3 the repeated question.
            QVERIFY2(!dialogs.shown.at(2).text.isEmpty(), qPrintable(dialogs.summary()));
            QCOMPARE(dialogs.shown.at(3).text, typed.first());
        }
    }

    // With an empty demo path even an empty folder brings no offer. The scripted fill answer then
    // counts as choosing again, the queue has run out, and the result is empty with nothing
    // written.
    void noDemoSetIsNoOffer()
    {
        QTemporaryDir empty;
        ScriptedDialogs dialogs;
        dialogs.folders << empty.path();
        dialogs.folderAnswers << Answer::fillWithDemo;
        QCOMPARE(chooseTestFolder(dialogs, QStringLiteral("/start"), QString()), QString());
        QCOMPARE(dialogs.shown.at(1).offerDemo, false);
        QCOMPARE(tree(empty.path()), QString());
    }

    // The copy replaces nothing: a file that is there stops it, untouched.
    void demoCopyReplacesNothing_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("list") << "lomira.csv";
        QTest::newRow("picture in a folder that exists") << "pic/ok.png";
    }
    void demoCopyReplacesNothing()
    {
        QFETCH(QString, existing);
        QTemporaryDir target;
        // The pic folder exists in both rows, so a folder already there is not what stops the
        // copy; the file is.
        QDir(target.path()).mkpath(QStringLiteral("pic"));
        QFile mine(QDir(target.path()).filePath(existing));
        QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
        // Closing writes out the buffered bytes, so the copy and the later read see the complete
        // file.
        mine.close();
        const Status copied = copyDemoSet(demo.path(), target.path());
        QVERIFY2(!copied, qPrintable(QStringLiteral("the copy went over %1; it holds \"%2\"")
                                         .arg(existing, QString::fromLatin1(orvanti::testing::fileBytes(mine.fileName())))));
        QVERIFY2(copied.error().contains(mine.fileName()), qPrintable(copied.error()));
        QCOMPARE(orvanti::testing::fileBytes(mine.fileName()), QByteArray("mine"));
    }

    // Here the demo path is given but leads nowhere, so the failure comes from the copy itself.
    // The order is chooser, question, warning and chooser again, and the last is cancelled because
    // the queue is empty.
    void failedFillIsShownAndAskedAgain()
    {
        QTemporaryDir empty;
        ScriptedDialogs dialogs;
        dialogs.folders << empty.path();
        dialogs.folderAnswers << Answer::fillWithDemo;
        QCOMPARE(chooseTestFolder(dialogs, QStringLiteral("/start"), empty.path() + QStringLiteral("/gone")),
                 QString());
        QCOMPARE(dialogs.shown.size(), 4);
        QCOMPARE(dialogs.shown.at(2).kind, QStringLiteral("warn"));
        QVERIFY2(dialogs.shown.at(2).text.contains(QStringLiteral("/gone")), qPrintable(dialogs.shown.at(2).text));
        QCOMPARE(dialogs.shown.at(3).kind, QStringLiteral("chooseFolder"));
    }

    void findsTheDemoSet_data()
    {
        // The two flags say which candidate folders exist. The expected path is relative to the
        // temporary root, and empty means nothing is found.
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("buildTree");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed first") << true << true << "prefix/share/orvanti/demo";
        QTest::newRow("build tree") << false << true << "repo/demo";
        QTest::newRow("neither") << false << false << "";
    }
    void findsTheDemoSet()
    {
        QFETCH(bool, installed);
        QFETCH(bool, buildTree);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QDir dir(root.path());
        dir.mkpath(QStringLiteral("prefix/bin"));
        if (installed)
            dir.mkpath(QStringLiteral("prefix/share/orvanti/demo"));
        if (buildTree)
            dir.mkpath(QStringLiteral("repo/demo"));
        // The program's folder is prefix/bin, so the installed set lies in a sibling branch. The
        // expected path has no ".." in it, so the result must come back in that plain form too.
        QCOMPARE(findDemoSet(dir.filePath(QStringLiteral("prefix/bin")), dir.filePath(QStringLiteral("repo/demo"))),
                 expected.isEmpty() ? QString() : dir.filePath(expected));
    }

    void entersTheTestFolder_data()
    {
        QTest::addColumn<QString>("name");
        // For a failure this is the end of the message, so the expected error is the full path
        // followed by the reason, as in "nowhere: no such folder" below the root.
        QTest::addColumn<QString>("failure"); // empty: entered
        QTest::newRow("folder") << "sub" << "";
        QTest::newRow("missing") << "nowhere" << "nowhere: no such folder";
        QTest::newRow("a file") << "file" << "file: not a folder";
    }
    void entersTheTestFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        QTemporaryDir root;
        QDir(root.path()).mkdir(QStringLiteral("sub"));
        QFile file(QDir(root.path()).filePath(QStringLiteral("file")));
        // Opening for writing creates the empty file that the third row tries to enter.
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString previous = QDir::currentPath();
        const QString path = QDir(root.path()).filePath(name);
        const Status entered = enterTestFolder(path);
        const QString now = QDir::currentPath();
        // The current folder belongs to the whole process. It is put back before the comparisons
        // because a failed QCOMPARE returns at once and would leave later tests inside a folder
        // that is about to be deleted.
        QDir::setCurrent(previous);
        QCOMPARE(entered.error(), failure.isEmpty() ? QString() : QDir(root.path()).filePath(failure));
        // A refused folder must leave the current folder where it was.
        QCOMPARE(now, failure.isEmpty() ? path : previous);
    }
};

// Supplies main with an application object. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFolderTest)
#include "testfolder_test.moc"
