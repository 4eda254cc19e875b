#pragma once
// The single program-wide state record, and where the stimulus list and its
// pictures are found. One AppState lives for the whole run; it is owned by
// the application and handed to the actions by reference.
#include <QList>
#include <QMap>
#include <QString>

namespace orvanti {

// One data row of the stimulus list: header name -> cell text.
using Card = QMap<QString, QString>;

inline const QString picdir = QStringLiteral("./pic/");          // prefix of every picture path
inline const QString defaultcsv = QStringLiteral("lomira.csv"); // the stimulus list used at start

struct AppState {
    QList<Card> to_show;          // items in presentation order
    int total_num = 0;            // == to_show.size() after every successful load
    int showno = 0;               // 1-based position on display; 0 before the first step
    Card current_card;            // the Card on display
    QString itemno = QStringLiteral("0"); // text form of the item number on display
    QString picnameL;             // picture file of the Card on display, relative to picdir
    QString caption;              // caption word of the Card on display
    QString csvfile = defaultcsv; // the stimulus list asked for last
    int seconds = 2;              // recording duration in whole seconds
    QString filename1;            // last recording written in this run; empty before
    // The study's participant and session: checked folder names (see
    // folder/participant.h), or empty. Without a participant the takes go
    // straight into picrecwav/.
    QString participant;
    QString session;
    // Two settings of the Setup menu, kept between runs, both off by default:
    // the caption is not shown to the participant; the picture keeps its
    // proportions inside the picture area instead of filling it.
    bool hideCaption = false;
    bool keepAspect = false;
    // A third, also kept, off by default: the picture starts the take. Each
    // step shows its picture and records from its onset without a click on
    // the record button, which shows the item afresh with a new take.
    bool recordOnPicture = false;
    // With it, a list that runs by itself: one 下一題 shows every item in
    // turn, each after a pause of gapMs from the end of the take before
    // (a fixation cross for its last 500 ms). Kept too; off by default.
    bool autoNext = false;
    int gapMs = 1000;
};

} // namespace orvanti
