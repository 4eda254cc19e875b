// The program in each of its languages, in real windows on a private X
// server: the main window with its menus, a box, the review window and the
// device dialog show only that language's script, apart from what the
// study's files bring (the list's captions, the participant's code) and the
// languages' own names in Setup → 語言. Simplified Chinese is told from
// Traditional by OpenCC: a text already in Simplified forms is left as it is
// by its conversion to them. The default language shows the texts of the
// main window as they were written.
#include "app/canvas.h"
#include "app/devicedialog.h"
#include "app/fonts.h"
#include "app/qtdialogs.h"
#include "app/qttexts.h"
#include "app/reviewwindow.h"
#include "app/startup.h"
#include "audio/audioengine.h"
#include "session/language.h"
#include "support/fixture.h"
#include "support/pulse_environment.h"
#include "support/reviewfolder.h"
#include "support/window.h"
#include "support/xvfb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace orvanti;
using namespace orvanti::testing;

namespace {

const VirtualScreen* screen = nullptr;

// What the study's files and the language menu bring, shown as written in
// every language.
const QStringList ownWords = {QStringLiteral(u"王小明"), QStringLiteral(u"貓咪"), QStringLiteral(u"小狗"),
                              QStringLiteral(u"金魚"), QStringLiteral(u"詞1"), QStringLiteral(u"繁體中文"),
                              QStringLiteral(u"简体中文")};

// Every text a widget shows or a screen reader says: titles, labels,
// buttons, entries, lists, menus and their entries.
QStringList shownTexts(QWidget* top)
{
    QStringList out{top->windowTitle()};
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(top) && w != top)
            continue;
        out << w->toolTip() << w->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << button->text();
        else if (auto* entry = qobject_cast<QLineEdit*>(w))
            out << entry->placeholderText();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int row = 0; row < view->model()->rowCount(); ++row)
                out << view->model()->index(row, 0).data().toString();
    }
    for (QMenu* menu : top->findChildren<QMenu*>()) {
        out << menu->title();
        for (QAction* action : menu->actions())
            out << action->text();
    }
    out.removeAll(QString());
    return out;
}

QString withoutOwnWords(QString text)
{
    for (const QString& word : ownWords)
        text.remove(word);
    return text;
}

const QRegularExpression han(QStringLiteral(u"[\u2e80-\u9fff\u3000-\u303f\uff00-\uffef]"));

// `text` converted by OpenCC to Simplified forms.
QString simplified(const QString& text)
{
    QProcess opencc;
    opencc.start(QStringLiteral("opencc"), {QStringLiteral("-c"), QStringLiteral("t2s.json")});
    if (!opencc.waitForStarted(20000))
        return QStringLiteral("opencc did not start");
    opencc.write(text.toUtf8());
    opencc.closeWriteChannel();
    opencc.waitForFinished(60000);
    return QString::fromUtf8(opencc.readAllStandardOutput());
}

struct LanguageCase {
    const char* name;
    Language language;
};
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class Languages : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override
    {
        const Status language = useLanguage(GetParam().language);
        ASSERT_TRUE(language.isOk()) << language.error().toStdString();
        useLanguageFont(GetParam().language);
        dir.write(QStringLiteral("lomira.csv"),
                  QStringLiteral(u"itemno,picname,showord\n1,p1.png,貓咪\n2,p2.png,小狗\n3,p3.png,金魚\n").toUtf8());
        for (int n = 1; n <= 3; ++n)
            dir.picture(QStringLiteral("pic/p%1.png").arg(n), WorkDir::colourOf(n));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("picrecwav/王小明")));
    }
    void TearDown() override { ASSERT_TRUE(useLanguage(Language::traditionalChinese).isOk()); }

    // Each text of `where` in the language of the case only.
    static void expectOnlyTheLanguage(const QStringList& texts, const char* where)
    {
        ASSERT_FALSE(texts.isEmpty()) << where;
        const QString all = withoutOwnWords(texts.join(u'\n'));
        switch (GetParam().language) {
        case Language::english:
            for (const QString& text : texts)
                EXPECT_FALSE(withoutOwnWords(text).contains(han)) << where << ": \"" << text.toStdString() << '"';
            break;
        case Language::simplifiedChinese: {
            EXPECT_TRUE(all.contains(han)) << where << ": no Chinese at all";
            const QStringList converted = simplified(all).split(u'\n');
            const QStringList shown = all.split(u'\n');
            ASSERT_EQ(converted.size(), shown.size()) << where;
            for (qsizetype i = 0; i < shown.size(); ++i)
                EXPECT_EQ(converted[i].toStdString(), shown[i].toStdString()) << where << ": Traditional forms left";
            break;
        }
        case Language::traditionalChinese:
            EXPECT_TRUE(all.contains(han)) << where << ": no Chinese at all";
            break;
        }
    }

    WorkDir dir;
};

TEST_P(Languages, TheMainWindowItsMenusAndABox)
{
    AppState st;
    st.participant = QStringLiteral(u"王小明");
    QtDialogs dialogs;
    std::unique_ptr<MainWindow> w;
    ASSERT_EQ(startWindow(st, dialogs, w).toStdString(), "");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->session().nextsti(QString());
    QStringList texts = shownTexts(w.get());
    const WindowParts p = parts(w);
    for (int item : {p.card_word1, p.card_word, p.showno_text})
        texts << p.mycanvas->text(item);
    expectOnlyTheLanguage(texts, "main window");
    if (GetParam().language == Language::traditionalChinese) {
        for (const char* written : {"下一題", "上一題", "聽聽看", "錄音秒數:", "Setup", "Help", "設定資料檔(csv)", "使用說明"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(written))) << written;
    }

    // Help → the usage notes: the box's text and Qt's own button.
    // Read from the box's own loop, whenever it shows: a timer that looks
    // until it finds it.
    QStringList box;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&box, &reader] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        box = shownTexts(shown);
        reader.stop();
        shown->accept();
    });
    reader.start(20);
    w->session().instruction();
    expectOnlyTheLanguage(box, "the usage notes");
}

TEST_P(Languages, TheReviewWindow)
{
    const QString folder = dir.path() + QStringLiteral(u"/picrecwav/王小明");
    JournalTake take;
    take.itemno = QStringLiteral("1");
    take.position = 1;
    take.voiceOnsetMs = 420.0;
    take.pictureToCaptureMs = 0.0;
    take.time = at(0);
    take.participant = QStringLiteral(u"王小明");
    recordTake(folder, take);
    ReviewWindow review(folder, dir.path() + QStringLiteral("/pic/"));
    review.resize(1100, 700);
    review.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
    ASSERT_TRUE(QTest::qWaitFor([&] { return review.model() && review.signalShown(); }, waitBoundMs));
    QStringList texts = shownTexts(&review);
    for (QString& text : texts)
        text.remove(folder); // the title names the folder
    expectOnlyTheLanguage(texts, "review window");
}

TEST_P(Languages, TheDeviceDialog)
{
    const std::shared_ptr<AudioEngine> engine = AudioEngine::shared();
    DeviceDialog dialog(*engine, DeviceChoice{});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* inputs = dialog.findChild<QComboBox*>(QStringLiteral("input_devices"));
    auto* problem = dialog.findChild<QLabel*>(QStringLiteral("device_problem"));
    ASSERT_TRUE(inputs && problem);
    // Listed, or the reason why not: either is said in the language.
    const QString listing = problem->text();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputs->count() > 0 || problem->text() != listing; }, waitBoundMs));
    EXPECT_GT(inputs->count(), 0) << problem->text().toStdString();
    expectOnlyTheLanguage(shownTexts(&dialog), "device dialog");
}

INSTANTIATE_TEST_SUITE_P(Each, Languages,
                         ::testing::Values(LanguageCase{"zh_TW", Language::traditionalChinese},
                                           LanguageCase{"en", Language::english},
                                           LanguageCase{"zh_CN", Language::simplifiedChinese}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    VirtualScreen virtualScreen;
    if (!virtualScreen.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    screen = &virtualScreen;
    // The windows of this process show on that screen.
    qputenv("DISPLAY", virtualScreen.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new soundpath::PulseEnvironment);
    return RUN_ALL_TESTS();
}
