// Helper for the seeding test: builds the main window over a 20-item list,
// answers "yes" to the order question once and prints the resulting item
// order as one line "order: n,n,...". Two runs must give different orders.
#include "app/startup.h"
#include "support/fixture.h"

#include <QApplication>

#include <cstdio>
#include <iostream>

namespace {

class YesDialogs final : public orvanti::Dialogs {
public:
    QString openFile(const QString&, const QString&) override { return {}; }
    bool askYesNo(const QString&, const QString&) override { return true; }
    void inform(const QString&, const QString&) override {}
    void warn(const QString&, const QString& m) override { std::cerr << m.toStdString() << '\n'; }
    bool askRetry(const QString&, const QString&) override { return false; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    FolderAnswer askAboutFolder(const QString&, const QString&, FolderOffer) override
    {
        return FolderAnswer::cancel;
    }
    std::optional<ParticipantAnswer> askParticipant(const QString&, const ParticipantAnswer&) override
    {
        return std::nullopt;
    }
    std::optional<orvanti::DeviceChoice> chooseDevices(orvanti::AudioEngine&, const orvanti::DeviceChoice&) override
    {
        return std::nullopt;
    }
    MissingDeviceAnswer askAboutMissingDevice(const QString&, const QString&) override
    {
        return MissingDeviceAnswer::useDefault;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orvanti::testing::WorkDir dir;
    dir.list(QStringLiteral("lomira.csv"), 20);

    orvanti::AppState st;
    YesDialogs dialogs;
    auto window = orvanti::createMainWindow(st, dialogs, QSize(1000, 720));
    if (!window) {
        std::cerr << window.error().toStdString() << '\n';
        return 1;
    }
    window.value()->session().popupwin2();

    QStringList numbers;
    for (const orvanti::Card& card : st.to_show)
        numbers << card.value(QStringLiteral("itemno"));
    std::cout << "order: " << numbers.join(u',').toStdString() << std::endl;
    return 0;
}
