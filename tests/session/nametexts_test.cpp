// A name refused as a code or an item number, as the examiner reads it:
// the name, the field, and the rule it broke, in Chinese only.
#include "session/texts.h"
#include "folder/itemfile.h"
#include "folder/participant.h"

#include <QRegularExpression>
#include <QtTest>

using namespace orvanti;

namespace {

// The reason of a refused name: "code" through makeStudyCodes as a
// participant, "session" as a session of P01, "item" through checkItemName.
Reason refusal(const QString& field, const QString& name)
{
    if (field == QLatin1String("item"))
        return checkItemName(name).reason();
    if (field == QLatin1String("session"))
        return makeStudyCodes(QStringLiteral("P01"), name).reason();
    if (field == QLatin1String("session alone"))
        return makeStudyCodes(QString(), name).reason();
    return makeStudyCodes(name, QString()).reason();
}

} // namespace

class NameTexts : public QObject {
    Q_OBJECT
private slots:
    void rendersTheRuleInChinese_data();
    void rendersTheRuleInChinese();
};

void NameTexts::rendersTheRuleInChinese_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lead"); // how the text begins
    QTest::addColumn<QString>("rule"); // a part of the rule's words
    const QString code = QStringLiteral(u"受試者代號「%1」無法使用：");
    const QString item = QStringLiteral(u"題號「%1」無法作為錄音檔名：");
    QTest::newRow("empty item") << "item" << "" << item.arg("") << u"名稱是空的"_qs;
    QTest::newRow("dot name") << "code" << ".." << code.arg("..") << u"目錄本身的名稱"_qs;
    QTest::newRow("leading dot") << "code" << ".x" << code.arg(".x") << u"不可以「.」開頭"_qs;
    QTest::newRow("separator") << "item" << "a/b" << item.arg("a/b") << u"路徑分隔字元"_qs;
    QTest::newRow("control") << "item" << "a\tb" << item.arg("a\tb") << u"控制字元"_qs;
    QTest::newRow("surrogate") << "item" << QString(QChar(0xD800)) << item.arg(QChar(0xD800)) << u"無效的字元"_qs;
    QTest::newRow("windows character") << "item" << "1:2" << item.arg("1:2") << u"不可含有「:」"_qs;
    QTest::newRow("trailing") << "session" << "T1." << u"場次「T1.」無法使用："_qs << u"結尾不可為「.」或空白"_qs;
    QTest::newRow("device") << "code" << "nul.txt" << code.arg("nul.txt") << u"Windows 保留的裝置名稱"_qs;
    QTest::newRow("too long") << "item" << QString(250, u'7') << item.arg(QString(250, u'7')) << u"255 位元組"_qs;
    QTest::newRow("code too long") << "code" << QString(65, u'a') << code.arg(QString(65, u'a')) << u"超過 64 個字"_qs;
    QTest::newRow("own folder") << "code" << "Replaced" << code.arg("Replaced") << u"本程式自用的目錄名稱"_qs;
    QTest::newRow("session alone") << "session alone" << "T1" << u"場次「T1」無法使用："_qs << u"也需要受試者代號"_qs;
}

void NameTexts::rendersTheRuleInChinese()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, lead);
    QFETCH(QString, rule);
    const Reason r = refusal(field, name);
    QCOMPARE(r.kind, ReasonKind::badName);
    const QString text = texts::reason(r);
    QVERIFY2(text.startsWith(lead), qPrintable(text));
    QVERIFY2(text.contains(rule), qPrintable(text));
    // Without the name and the names it quotes, no English is left.
    QString rest = text;
    rest.remove(name);
    for (const char* quoted : {"Windows", "CON", "NUL", "COM1", "replaced", "partial"})
        rest.remove(QLatin1String(quoted));
    QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(text));
}

QTEST_GUILESS_MAIN(NameTexts)
#include "nametexts_test.moc"
