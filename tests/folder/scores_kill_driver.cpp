// Writes <folder>/scores.csv through writeScores over and over until killed,
// so that a test can kill it at a random moment of a write. Version n holds
// 2000 marks, each with the note "version n" and a long tail, so that a
// file mixing two versions, or cut off, shows. Prints n after version n is
// written.
#include "folder/scores.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scores_kill_driver FOLDER [SEED]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString tail = QString(120, u'詞');
    for (int version = 1;; ++version) {
        orvanti::ScoreMarks marks;
        for (int i = 1; i <= 2000; ++i) {
            orvanti::ScoreMark m;
            m.itemno = QString::number(i);
            m.score = QStringLiteral(u"正確");
            m.note = QStringLiteral("version %1 %2").arg(version).arg(tail);
            marks.insert(m.itemno, m);
        }
        const orvanti::Status written =
            orvanti::writeScores(folder, orvanti::scoresFile(orvanti::TakeList{}, marks));
        if (!written) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error()));
            return 1;
        }
        std::printf("%d\n", version);
        std::fflush(stdout);
    }
}
