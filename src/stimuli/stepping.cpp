#include "stimuli/stepping.h"

namespace orvanti {
namespace {

Status outside(const AppState& st)
{
    return Status::fail(QStringLiteral("position %1 lies outside the stimulus list of %2 items")
                            .arg(st.showno)
                            .arg(st.total_num));
}

bool inList(const AppState& st) { return st.showno >= 1 && st.showno <= st.to_show.size(); }

// Makes the Card at showno current. Every Card has all three columns (the
// list reader refuses a header without them), so no step stops half-way.
Status takeCard(AppState& st)
{
    if (!inList(st))
        return outside(st);
    st.current_card = st.to_show.at(st.showno - 1);
    st.itemno = st.current_card.value(QStringLiteral("itemno"));
    st.picnameL = st.current_card.value(QStringLiteral("picname"));
    st.caption = st.current_card.value(QStringLiteral("showord"));
    return Status::ok();
}

} // namespace

Status stepNext(AppState& st)
{
    st.showno = st.showno >= st.total_num ? st.total_num : st.showno + 1;
    return takeCard(st);
}

Status stepPrev(AppState& st)
{
    st.showno = st.showno <= 1 ? 1 : st.showno - 1;
    return takeCard(st);
}

bool lastItemOnDisplay(const AppState& st)
{
    return st.total_num > 0 && st.showno == st.total_num && st.to_show.size() == st.total_num
        && st.current_card == st.to_show.last();
}

} // namespace orvanti
