#pragma once
#include "ZVWork.h"

#include <QList>
#include <QString>
#include <memory>

namespace ui {
class TableView;
} // namespace ui

// Where the teacher reads a list of homework cards: the first card in view, by its task, and
// how far the list is scrolled past its top. A list whose cards were loaded anew is brought
// back there, so that a reload while the teacher reads moves nothing under the eye: the same
// card stays at the same height even when cards above it came or went. A list at its top stays
// at its top, where a new card shows.
class ZVListPlace {
public:
    static ZVListPlace of(const ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works);
    // After the table has taken the new cards; a card no longer listed leaves the offset as it was.
    void restore(ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works) const;

private:
    static QString keyOf(const std::shared_ptr<ZVWork>& work);

    bool m_atTop = true;
    QString m_key;
    // From the card's top down to the list's top edge (negative: the card starts lower).
    double m_past = 0;
};
