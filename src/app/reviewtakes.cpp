/*
 * Feeds the take list from the session: data() reads the session's model at each call, while rows_
 * holds the count the view was last told, which refresh() brings up to date.
 */
#include "app/reviewtakes.h"

#include "session/texts.h"
#include "session/reviewsession.h"

#include <QColor>
#include <QFont>

namespace orvanti {

int ReviewTakes::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ReviewTakes::data(const QModelIndex& index, int role) const
{
    const ReviewModel* model = session_.model();
    // The session's model may shrink before refresh() runs: with rows_ at 12 and 8 takes left,
    // rows 8 to 11 give nothing.
    if (!model || !index.isValid() || index.row() >= model->count())
        return {};
    const int i = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return texts::review::row(*model, i);
    case Qt::FontRole: {
        QFont font;
        font.setBold(model->take(i).missing || !model->scored(i) || model->reRecorded(i));
        return font;
    }
    case Qt::ForegroundRole:
        return model->take(i).missing ? QColor(0x90, 0x90, 0x90) : QColor(Qt::black);
    default:
        return {};
    }
}

void ReviewTakes::refresh()
{
    const int now = session_.model() ? session_.model()->count() : 0;
    // A reset drops the view's current row, so it is kept for a changed count; the row must then
    // be set again.
    if (now != rows_) {
        beginResetModel();
        rows_ = now;
        endResetModel();
    } else if (rows_ > 0) {
        emit dataChanged(index(0), index(rows_ - 1));
    }
}

void ReviewTakes::rowChanged(int row)
{
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row), index(row));
}

} // namespace orvanti
