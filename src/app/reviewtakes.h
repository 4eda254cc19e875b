#pragma once
// The review window's take list: one line per take of the folder open
// (texts::review::row), in bold while the take is missing, unscored or
// recorded again, in grey while its file is missing.
#include <QAbstractListModel>

namespace orvanti {

class ReviewSession;

class ReviewTakes final : public QAbstractListModel {
public:
    explicit ReviewTakes(const ReviewSession& session, QObject* parent = nullptr)
        : QAbstractListModel(parent), session_(session)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The session's takes as they are now: every line again, or the whole
    // list when takes came or went.
    void refresh();
    // Take `row`'s line changed.
    void rowChanged(int row);

private:
    const ReviewSession& session_;
    int rows_ = 0; // as the view last heard
};

} // namespace orvanti
