#pragma once
#include "ZVWork.h"

#include <QList>
#include <QString>
#include <memory>

namespace ui {
class TableView;
} // namespace ui

// Where the teacher reads a list of homework cards: the cards in view, by their tasks, and how
// far the list is scrolled past each one's top. A list whose cards were loaded anew is brought
// back there, so that a reload while the teacher reads moves nothing under the eye: the first
// of those cards still listed stays at the same height even when cards above it came or went.
// A list at its top stays at its top, where a new card shows.
class ZVListPlace {
public:
    static ZVListPlace of(const ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works);
    // After the table has taken the new cards; with none of the cards still listed the offset
    // stays as it was.
    void restore(ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works) const;

private:
    struct Card {
        QString key;
        // From the card's top down to the list's top edge (negative: the card starts lower).
        double past = 0;
    };
    bool m_atTop = true;
    QList<Card> m_cards;
};
