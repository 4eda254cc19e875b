// The list row of the benchmark table: csvread on a 100 000-row stimulus
// list against Python's csv.DictReader on the same file.
//
// The list is made in the build tree: the program's four columns, captions
// of one to four CJK characters, and a quoted note on every row, with
// commas, doubled quotes and now and then a line break inside the quotes.
#include "common/rows.h"
#include "stimuli/stimuluslist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>

namespace {

constexpr int rowCount = 100000;

QString makeList()
{
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/inputs"));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(QStringLiteral("list-100000.csv"));
    if (QFileInfo::exists(path))
        return path;
    const QString hanzi = QStringLiteral(u"蘋果房子魚太陽杯子眼鏡鑰匙鉛筆星星樹木雨傘汽車貓狗鳥花草山水火車飛機電話書本桌椅門窗");
    std::uint32_t s = 88172645u;
    auto next = [&s] {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return s;
    };
    QByteArray text = "itemno,picname,showord,note\r\n";
    for (int i = 1; i <= rowCount; ++i) {
        QString caption;
        for (std::uint32_t k = 0, n = 1 + next() % 4; k < n; ++k)
            caption += hanzi.at(static_cast<qsizetype>(next() % static_cast<std::uint32_t>(hanzi.size())));
        QString note = QStringLiteral(u"\"%1，第 %2 題, \"\"%3\"\"").arg(caption).arg(i).arg(hanzi.mid(i % 20, 2));
        if (i % 10 == 0)
            note += QStringLiteral("\nsecond line");
        note += u'"';
        text += QStringLiteral("%1,pic%2.png,%3,%4\r\n").arg(i).arg(i % 500, 3, 10, QChar(u'0')).arg(caption, note).toUtf8();
    }
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
        std::cerr << "cannot write " << path.toStdString() << std::endl;
        std::exit(1);
    }
    file.close();
    QFile::rename(file.fileName(), path);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = makeList();
    orvanti::bench::PythonPeer python;

    benchmark::RegisterBenchmark("list/ours", [&path](benchmark::State& state) {
        orvanti::AppState st;
        st.csvfile = path;
        for (auto _ : state) {
            if (const orvanti::Status read = orvanti::csvread(st); !read)
                state.SkipWithError(read.error().toStdString().c_str());
            else if (st.total_num != rowCount)
                state.SkipWithError("csvread gave the wrong number of rows");
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/python", [&path, &python](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(python.run("csv", 1, {path}));
    })->Unit(benchmark::kMillisecond)->UseManualTime();

    const auto m = orvanti::bench::runMedians(argc, argv);
    orvanti::bench::appendRow({"reading a 100 000-row list (CJK captions, quoted cells)",
                               orvanti::bench::median(m, "list/ours"),
                               orvanti::bench::median(m, "list/python"), "Python csv.DictReader",
                               0.2, true});
    return 0;
}
