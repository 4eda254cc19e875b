#pragma once
// The canvas with its text items. Each item is centred on its point (canvas
// coordinates) with its lines left-aligned inside the block; text wider than
// the item's wrap width breaks at a blank where the line has one and
// anywhere otherwise. A block that would cross the canvas's left or top edge
// is moved inside it (textBlockOrigin in stimuli/layout.h).
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace orvanti {

class Canvas : public QWidget {
public:
    struct Item {
        QPoint point;
        QString text;
        QFont font;
        int wrapWidth = 0; // 0: no wrapping
        QString name;      // how tests find the item (idOf)
    };

    explicit Canvas(QWidget* parent = nullptr);

    // Items are drawn in the order created; returns the item's id.
    int createText(QPoint point, const QString& text, const QFont& font, int wrapWidth,
                   const QString& name = {});
    // The id of the item called `name`; -1 when there is none.
    int idOf(const QString& name) const;
    void setText(int id, const QString& text);
    const QString& text(int id) const { return items_.at(id).text; }

    // The area the item's text covers, in canvas coordinates.
    QRect textBounds(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Item> items_;
    QColor background_;
};

} // namespace orvanti
